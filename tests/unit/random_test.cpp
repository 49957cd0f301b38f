// The game's own generator: the C library's srand/rand numbers for any seed, a state that can be
// saved and put back, and the draws the game makes from it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <vector>

#include "game/random.h"

namespace {

// Seeds at the edges of the seeding's arithmetic: 0 (taken as 1), small ones, the largest
// positive, and those that turn negative as a signed word.
constexpr unsigned SEEDS[] = {0u,          1u,          2u,          1234u,
                              16807u,      127773u,     2147483646u, 2147483647u,
                              2147483648u, 3000000000u, 4294967295u, 1765800000u};

#ifdef __GLIBC__
TEST(RandomTest, SameNumbersAsTheCLibrarysRandForEverySeed) {
    for (unsigned seed : SEEDS) {
        SCOPED_TRACE(seed);
        std::srand(seed);
        RandomState r;
        r.seed(seed);
        // Several laps of the 31-word ring, so that every word has been fed back many times.
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(r.next(), std::rand()) << "draw " << i;
    }
}

TEST(RandomTest, RandomBelowIsTheLastFiveDigitsModuloTheBound) {
    constexpr int BOUNDS[] = {1, 2, 3, 4, 9, 10, 20, 261, 640};
    seedRandom(42);
    std::srand(42);
    for (int i = 0; i < 600; ++i) {
        const int n = BOUNDS[i % std::size(BOUNDS)];
        const int expected = std::rand() % 100000 % n;
        if (i % 2)
            ASSERT_EQ(randomBelow(n), expected) << "draw " << i;
        else
            ASSERT_EQ(n == 4    ? randomBelowFast<4>()
                      : n == 10 ? randomBelowFast<10>()
                                : randomBelow(n),
                      expected)
                << "draw " << i;
    }
}
#endif

TEST(RandomTest, BelowOneIsZeroAndSeedsRepeat) {
    seedRandom(1234);
    std::vector<int> a;
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(randomBelow(1), 0);
        a.push_back(randomBelow(640));
    }
    seedRandom(1234);
    std::vector<int> b;
    for (int i = 0; i < 50; ++i) {
        randomBelow(1);
        b.push_back(randomBelow(640));
    }
    EXPECT_EQ(a, b);
    for (int v : a) {
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 640);
    }
    EXPECT_TRUE(gameRandom.seeded);
}

TEST(RandomTest, ACopiedStateReplaysTheSameNumbers) {
    seedRandom(99);
    for (int i = 0; i < 77; ++i) // off the seeding's lap, mid-ring
        randomBelow(10);
    const RandomState saved = gameRandom;
    std::vector<int> first;
    for (int i = 0; i < 100; ++i)
        first.push_back(randomBelow(640));
    gameRandom = saved;
    std::vector<int> again;
    for (int i = 0; i < 100; ++i)
        again.push_back(randomBelow(640));
    EXPECT_EQ(first, again);
}

TEST(RandomTest, TheFirstUnseededDrawSeedsFromTheClock) {
    gameRandom = RandomState{};
    const std::time_t before = std::time(nullptr);
    const int drawn = randomBelow(100000);
    const std::time_t after = std::time(nullptr);
    EXPECT_TRUE(gameRandom.seeded);
    bool matched = false;
    for (std::time_t t = before; t <= after; ++t) {
        RandomState r;
        r.seed(static_cast<unsigned>(t));
        matched = matched || r.next() % 100000 == drawn;
    }
    EXPECT_TRUE(matched);
    seedRandom(1234);
}

} // namespace
