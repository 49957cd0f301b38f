#include "game/random.h"

#include <ctime>

RandomState gameRandom;

void RandomState::seed(unsigned seed) {
    // Seed 0 would leave every word 0; it is taken as 1.
    std::int32_t word = static_cast<std::int32_t>(seed == 0 ? 1 : seed);
    words[0] = static_cast<std::uint32_t>(word);
    // word = 16807 x word mod (2^31 - 1), split so that nothing overflows 31 bits.
    for (int i = 1; i < WORDS; i++) {
        const std::int64_t hi = word / 127773;
        const std::int64_t lo = word % 127773;
        word = static_cast<std::int32_t>(16807 * lo - 2836 * hi);
        if (word < 0) word += 2147483647;
        words[i] = static_cast<std::uint32_t>(word);
    }
    front = SEPARATION;
    rear = 0;
    // The first ten rounds are thrown away: they still show the seed's regularity.
    for (int i = 0; i < 10 * WORDS; i++)
        next();
    seeded = true;
}

void seedRandom(unsigned seed) {
    gameRandom.seed(seed);
}

int randomBelow(int n) {
    if (!gameRandom.seeded) seedRandom(static_cast<unsigned>(std::time(nullptr)));
    return gameRandom.next() % 100000 % n;
}
