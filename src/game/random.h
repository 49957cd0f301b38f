#pragma once
// The game's random numbers: an additive feedback generator (each number the sum of the ones 31
// and 3 places back) seeded through the 16807 congruential sequence, the algorithm and seeding
// the C library's srand and rand have used for decades, so a seed gives the game it always gave.
// Written out here so that it does not depend on one C library's insides, and so that its whole
// state is a small record a recording can copy and put back.
#include <cstdint>

struct RandomState {
    static constexpr int WORDS = 31;
    static constexpr int SEPARATION = 3; // the front runs this far ahead of the rear

    std::uint32_t words[WORDS] = {};
    int front = SEPARATION;
    int rear = 0;
    bool seeded = false; // the first draw seeds from the clock when nobody seeded before

    // The state srand(seed) leaves behind.
    void seed(unsigned seed);
    // The next number, 0..2^31-1, as rand would give it.
    std::int32_t next() {
        const std::uint32_t sum = words[front] + words[rear];
        words[front] = sum;
        if (++front == WORDS) front = 0;
        if (++rear == WORDS) rear = 0;
        return static_cast<std::int32_t>(sum >> 1); // the lowest bit is the least random
    }
};

// The one generator every draw of the game takes from. Copying it saves the sequence's place;
// assigning the copy back replays the same numbers.
extern RandomState gameRandom;

// Seeds the generator explicitly (tests, benchmarks and soak runs use it for repeatable games).
void seedRandom(unsigned seed);
// 0..n-1: the next number's last five decimal digits, modulo n.
int randomBelow(int n);

// The same as randomBelow(N), for a bound known when compiling: the debris trails of a crowded
// sky draw some two hundred times a tick.
template <int N> inline int randomBelowFast() {
    if (!gameRandom.seeded) return randomBelow(N);
    return gameRandom.next() % 100000 % N;
}
