// Waves: composition, the first ticks of a game, relaunching escaped saucers and the win.
#include <gtest/gtest.h>

#include "game/simulation.h"
#include "game/scoring.h"
#include "game/sound.h"
#include "game/waves.h"
#include "play_support.h"

using namespace playsupport;

namespace {

// Starts every wave of a game in turn and checks what each holds.
TEST(Waves, CompositionOfEveryWaveOnEveryDifficulty) {
    struct Example {
        int difficulty, wave, small, medium, big;
    };
    const Example examples[] = {
        {1, 1, 1, 0, 0},   {1, 2, 2, 0, 0}, {1, 3, 3, 0, 0}, {1, 4, 4, 1, 1},
        {1, 5, 5, 1, 1},   {1, 6, 6, 0, 0}, {1, 7, 7, 2, 1}, {1, 8, 8, 2, 2},
        {1, 30, 30, 0, 0}, {2, 1, 1, 2, 0}, {2, 3, 0, 3, 0}, {2, 29, 29, 16, 9},
        {2, 30, 0, 30, 0}, {3, 1, 1, 3, 3}, {3, 3, 0, 0, 1}, {3, 29, 29, 17, 12},
        {3, 30, 0, 0, 15},
    };
    struct Totals {
        int small, medium, big;
    };
    const Totals expected[4] = {{}, {465, 90, 68}, {300, 350, 90}, {300, 205, 230}};

    for (int d = 1; d <= 3; d++) {
        SCOPED_TRACE(d);
        freshGame(d);
        Totals sum{0, 0, 0};
        for (int w = 1; w <= WAVE_COUNT; w++) {
            STK = MTK = BTK = 0;
            startNextWave();
            ASSERT_EQ(wave, w);
            ASSERT_FALSE(gameWon);
            ASSERT_EQ(wavePause, WAVE_PAUSE_TICKS);
            sum.small += STK;
            sum.medium += MTK;
            sum.big += BTK;
            for (const Example& e : examples)
                if (e.difficulty == d && e.wave == w) {
                    EXPECT_EQ(STK, e.small) << "wave " << w;
                    EXPECT_EQ(MTK, e.medium) << "wave " << w;
                    EXPECT_EQ(BTK, e.big) << "wave " << w;
                }
        }
        EXPECT_EQ(sum.small, expected[d].small);
        EXPECT_EQ(sum.medium, expected[d].medium);
        EXPECT_EQ(sum.big, expected[d].big);
    }
}

TEST(Waves, FirstTickOfAGameBeginsWaveOneWithoutBonus) {
    freshGame(1);
    simTick(SimInput{});
    EXPECT_EQ(wave, 1);
    // The tick that starts the pause already counts one of its 75 ticks.
    EXPECT_EQ(wavePause, WAVE_PAUSE_TICKS - 1);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(STK, 1);
    EXPECT_EQ(MTK, 0);
    EXPECT_EQ(BTK, 0);
    const std::vector<soundprobe::Call> expected{{SOUND_WAVE_START, 255, 128, 1000, 0}};
    EXPECT_EQ(soundprobe::calls(), expected);
    EXPECT_EQ(activeEnemies(), 0);
}

TEST(Waves, FirstSaucerIsLaunchedOnTick104) {
    freshGame(1);
    for (int t = 1; t <= 103; t++) {
        simTick(SimInput{});
        ASSERT_EQ(activeEnemies(), 0) << "tick " << t;
    }
    simTick(SimInput{});
    EXPECT_EQ(activeEnemies(), 1);
    EXPECT_EQ(SOS, 1);
    EXPECT_EQ(spawnTimer, LAUNCH_INTERVAL);
    const Enemy& e = enemies[ENEMY_POOL_SIZE - 1]; // the top of the fresh free stack
    ASSERT_TRUE(e.active);
    EXPECT_EQ(e.size, SAUCER_SMALL);
    // Launched at a side edge and moved once in the same tick.
    EXPECT_TRUE(e.x < 0 || e.x > 639) << e.x;
    EXPECT_TRUE(e.y < 40 || e.y > 130) << e.y;
}

TEST(Waves, EscapedSaucerIsLaunchedAgainAndTheWaveWaitsForIt) {
    freshGame(1);
    int t = 0;
    while (SOS == 0 && t < 200)
        simTick(SimInput{}), t++;
    ASSERT_EQ(SOS, 1);
    // Nobody fires: the saucer crosses the screen and leaves it.
    while (SOS == 1 && t < 2000)
        simTick(SimInput{}), t++;
    ASSERT_EQ(SOS, 0);
    EXPECT_EQ(STK, 1);
    EXPECT_EQ(activeEnemies(), 0);
    EXPECT_EQ(wave, 1);
    // The launch interval has long run out, so the next tick launches it again.
    simTick(SimInput{});
    EXPECT_EQ(SOS, 1);
    EXPECT_EQ(wave, 1);
    for (int i = 0; i < 5; i++)
        simTick(SimInput{});
    EXPECT_EQ(wave, 1);
    for (Enemy& e : enemies)
        if (e.active) e.takeHit();
    EXPECT_EQ(STK, 0);
    EXPECT_EQ(SOS, 0);
    simTick(SimInput{});
    EXPECT_EQ(wave, 2);
}

TEST(Waves, BeatingWaveThirtyWinsAndLaterTicksChangeNothing) {
    freshGame(2); // floors 2, 4, 4, 2
    wave = WAVE_COUNT;
    STK = MTK = BTK = 0;
    score = 1000;
    shownScore = 0;
    shotsFired = 4;
    shotsHit = 3;
    updateAccuracy();
    simTick(SimInput{});
    EXPECT_TRUE(gameWon);
    EXPECT_EQ(wave, WAVE_COUNT);
    EXPECT_EQ(buildingBonus, 12 * 25);
    EXPECT_EQ(accuracyBonus, 75);
    EXPECT_EQ(score, 1000 + (300 + 75) * 2);
    EXPECT_EQ(shownScore, score);
    EXPECT_EQ(STK + MTK + BTK, 0);

    // Pause and end countdown started together and run out together.
    for (int t = 0; endCountdown > 0 && t < 200; t++)
        simTick(SimInput{});
    EXPECT_EQ(wavePause, 0);
    int wonScore = score;
    soundprobe::clear();
    simTick(SimInput{}); // a tick still owed when the loop ends
    EXPECT_EQ(score, wonScore);
    EXPECT_EQ(wave, WAVE_COUNT);
    EXPECT_EQ(wavePause, 0);
    EXPECT_TRUE(soundprobe::calls().empty());
}

TEST(Waves, BonusesForTheWaveJustBeaten) {
    struct Case {
        int difficulty;
        int floors[4];
        float accuracy;
        int buildingBonus, accuracyBonus, score;
    };
    const Case cases[] = {
        {1, {4, 6, 6, 4}, 0.5f, 500, 50, 550},
        {3, {1, 2, 0, 1}, 0.5f, 100, 50, 450},
        {1, {4, 6, 5, 4}, 0.999f, 475, 99, 574},
        {2, {0, 0, 0, 0}, 0.0f, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        freshGame(c.difficulty);
        wave = 1;
        for (int i = 0; i < 4; i++)
            buildingFloors[i] = c.floors[i];
        accuracy = c.accuracy;
        startNextWave();
        EXPECT_EQ(wave, 2);
        EXPECT_EQ(buildingBonus, c.buildingBonus);
        EXPECT_EQ(accuracyBonus, c.accuracyBonus);
        EXPECT_EQ(score, c.score);
    }
}

} // namespace
