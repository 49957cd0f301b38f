// The logic tick, the end countdown, the logic clock and runGame itself, headless.
#include <gtest/gtest.h>

#include <allegro.h>

#include <random>

#include "game/loop.h"
#include "screens/game_screen.h"
#include "game/simulation.h"
#include "game/world.h"
#include "screens/switching.h"

namespace {

class LoopTest : public ::testing::Test {
  protected:
    void SetUp() override { simStartGame(1, 7); }
    void TearDown() override {
        installLogicTimer = savedInstaller;
        drawGameFrame = savedDraw;
        readTickInput = savedRead;
        timerInstalled = false;
        logicTimerFailed = false;
        simStartGame(1, 7);
    }
    int (*savedInstaller)() = installLogicTimer;
    void (*savedDraw)() = drawGameFrame;
    TickInput (*savedRead)() = readTickInput;
};

// The player holds Escape.
TickInput escapeHeld() {
    TickInput in;
    in.escape = true;
    return in;
}

TEST_F(LoopTest, EscapeEndsTheGameAfterExactly75Ticks) {
    SimInput esc;
    esc.escape = true;
    simTick(esc);
    EXPECT_TRUE(gameOver);
    int ticks = 1;
    while (!simGameEnded() && ticks < 1000) {
        simTick(SimInput{});
        ++ticks;
    }
    EXPECT_EQ(ticks, 75);
    EXPECT_FALSE(gameWon);
    EXPECT_EQ(endCountdown, 0);
}

TEST_F(LoopTest, ShownScoreFollowsInStepsOfTen) {
    struct Case {
        int score, shown;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {1005, 990, {1000, 1005, 1005}},
        {995, 1000, {995, 995}},
        {0, 25, {15, 5, 0}},
        {40, 40, {40}},
    };
    for (const Case& c : cases) {
        simStartGame(1, 7);
        score = c.score;
        shownScore = c.shown;
        for (int want : c.expected) {
            simTick(SimInput{});
            EXPECT_EQ(shownScore, want) << "score " << c.score;
        }
    }
}

TEST_F(LoopTest, F12RequestsAScreenshot) {
    simTick(SimInput{});
    EXPECT_FALSE(screenshotRequested);
    SimInput f12;
    f12.f12 = true;
    simTick(f12);
    EXPECT_TRUE(screenshotRequested);
    EXPECT_FALSE(gameOver);
}

TEST_F(LoopTest, WavePauseCountsDownAfterTheWaveStep) {
    wavePause = 2;
    simTick(SimInput{});
    EXPECT_EQ(wavePause, 1);
    simTick(SimInput{});
    EXPECT_EQ(wavePause, 0);
}

TEST_F(LoopTest, TimerCountsOnlyWhileNotSwitchedOut) {
    logicTicks = 0;
    onLogicTimer();
    onLogicTimer();
    EXPECT_EQ(logicTicks, 2);
    switchedOut = true;
    onLogicTimer();
    EXPECT_EQ(logicTicks, 2);
    switchedOut = false;
    logicTicks = 0;
}

// Headless runGame: every drawn frame owes one tick, as if the clock fired once per frame.
int installs = 0;
int framesDrawn = 0;
int fakeInstallOk() {
    ++installs;
    return 0;
}
int fakeInstallFails() {
    ++installs;
    return -1;
}
void frameThenClockTick() {
    ++framesDrawn;
    onLogicTimer();
}

TEST_F(LoopTest, RunGameEndsAfterEscapeAndInstallsTheClockOnce) {
    installs = 0;
    framesDrawn = 0;
    timerInstalled = false;
    installLogicTimer = fakeInstallOk;
    drawGameFrame = frameThenClockTick;
    readTickInput = escapeHeld;
    runGame();
    EXPECT_EQ(installs, 1);
    EXPECT_TRUE(timerInstalled);
    EXPECT_TRUE(gameOver);
    EXPECT_FALSE(gameWon);
    // The first pass owes nothing yet; then one tick per pass, 75 of them.
    EXPECT_EQ(framesDrawn, 76);
    EXPECT_EQ(endCountdown, 0);

    framesDrawn = 0;
    readTickInput = escapeHeld;
    runGame();
    EXPECT_EQ(installs, 1);
    EXPECT_EQ(framesDrawn, 76);
}

TEST_F(LoopTest, FailedClockEndsTheGameAtOnce) {
    installs = 0;
    framesDrawn = 0;
    timerInstalled = false;
    installLogicTimer = fakeInstallFails;
    drawGameFrame = frameThenClockTick;
    runGame();
    EXPECT_EQ(installs, 1);
    EXPECT_TRUE(timerInstalled);
    EXPECT_TRUE(logicTimerFailed);
    EXPECT_TRUE(gameOver);
    EXPECT_EQ(framesDrawn, 0);
    EXPECT_EQ(score, 0);
    // A later game of the same run has no clock either and must not hang.
    runGame();
    EXPECT_EQ(installs, 1);
    EXPECT_TRUE(gameOver);
    EXPECT_EQ(framesDrawn, 0);
}

TEST_F(LoopTest, RandomPlayKeepsEveryPoolConsistent) {
    std::mt19937 rng(2024);
    for (int game = 0; game < 3; ++game) {
        simStartGame(1 + game, 100 + game);
        ASSERT_EQ(checkPoolInvariants(), nullptr);
        SimInput in;
        for (int t = 0; t < 3000; ++t) {
            if (t % 7 == 0) {
                in.mouseX = 25 + static_cast<int>(rng() % 590);
                in.mouseY = static_cast<int>(rng() % 296);
                in.buttons = static_cast<int>(rng() % 4);
            }
            // Now and then the loop falls behind and runs owed ticks back to back.
            simTick(in, rng() % 50 == 0 ? 1 + static_cast<int>(rng() % 6) : 1);
            const char* fault = checkPoolInvariants();
            ASSERT_EQ(fault, nullptr) << "game " << game << " tick " << t << ": " << fault;
            ASSERT_GE(leftCannon.heat, 0.0f);
            ASSERT_LE(leftCannon.heat, 20.0f);
        }
        EXPECT_GT(shotsFired, 0);
    }
}

TEST(PoolInvariantTest, CatchesEachKindOfFault) {
    simStartGame(1, 7);
    ASSERT_EQ(checkPoolInvariants(), nullptr);
    shots[17].active = true; // in use, yet still on the free stack
    EXPECT_NE(checkPoolInvariants(), nullptr);
    shots[17].active = false;
    ASSERT_EQ(checkPoolInvariants(), nullptr);

    const int s = enmyStack.pop(); // taken but never started
    EXPECT_NE(checkPoolInvariants(), nullptr);
    enmyStack.push(s);
    ASSERT_EQ(checkPoolInvariants(), nullptr);

    animStack.pop();
    animStack.pop();
    animStack.push(298);
    animStack.push(298); // one slot freed twice, another lost
    EXPECT_NE(checkPoolInvariants(), nullptr);
    simStartGame(1, 7);

    // Taken off the stack and started without pop(), below every slot handed out so far: the
    // renderer, which starts at the lowest slot handed out, would never draw it.
    ASSERT_GT(shotStack.lowestHanded, 0);
    shotStack.entries[0] = shotStack.entries[shotStack.top--];
    shots[0].active = true;
    EXPECT_NE(checkPoolInvariants(), nullptr);
    shots[0].active = false;
    simStartGame(1, 7);
}

} // namespace
