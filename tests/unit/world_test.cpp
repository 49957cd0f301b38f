// Pools, free stacks, the frame sequencer, shots' start and the stars.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/newgame.h"
#include "game/random.h"
#include "game/world.h"

namespace {

class WorldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        difficulty = 1;
        newGame();
    }
};

std::vector<int> frames(Animation& a, int steps) {
    std::vector<int> out;
    for (int i = 0; i < steps; ++i)
        out.push_back(a.step());
    return out;
}

TEST(FreeStackTest, LastFreedIsFirstReusedAndEdgesAreIgnored) {
    FreeStack s{3};
    EXPECT_EQ(s.peek(), -1);
    EXPECT_EQ(s.pop(), -1);
    s.push(-1);
    EXPECT_EQ(s.top, -1);
    s.push(4);
    s.push(7);
    s.push(9);
    s.push(11); // full: dropped
    EXPECT_EQ(s.top, 2);
    EXPECT_EQ(s.peek(), 9);
    EXPECT_EQ(s.top, 2);
    EXPECT_EQ(s.pop(), 9);
    s.push(2);
    EXPECT_EQ(s.pop(), 2);
    EXPECT_EQ(s.pop(), 7);
    EXPECT_EQ(s.pop(), 4);
    EXPECT_EQ(s.pop(), -1);
    EXPECT_EQ(s.top, -1);
}

TEST_F(WorldTest, NewGameFillsEveryStackWithTheHighestSlotOnTop) {
    EXPECT_EQ(animStack.peek(), 299);
    EXPECT_EQ(shotStack.peek(), 199);
    EXPECT_EQ(enmyStack.peek(), 24);
    EXPECT_EQ(animStack.top, 299);
    EXPECT_EQ(shotStack.top, 199);
    EXPECT_EQ(enmyStack.top, 24);
    for (int i = 0; i < ANIM_POOL_SIZE; ++i)
        EXPECT_EQ(animStack.entries[i], i);
}

TEST_F(WorldTest, FullAnimationPoolShowsNothingMore) {
    for (int i = 0; i < ANIM_POOL_SIZE; ++i)
        spawnAnim(i, i + 1, 76, 12, MODE_ONCE, 1);
    EXPECT_EQ(animStack.peek(), -1);
    // The first spawn took slot 299, the last one slot 0.
    EXPECT_EQ(animX[299], 0);
    EXPECT_EQ(animX[0], 299);
    auto before = anims;
    auto beforeX = animX;
    spawnAnim(5, 5, 3, 16, MODE_ONCE, 1);
    EXPECT_EQ(animStack.top, -1);
    EXPECT_EQ(animX, beforeX);
    for (int i = 0; i < ANIM_POOL_SIZE; ++i) {
        EXPECT_TRUE(anims[i].active);
        EXPECT_EQ(anims[i].firstFrame, before[i].firstFrame);
        EXPECT_EQ(anims[i].frame, before[i].frame);
    }
}

TEST_F(WorldTest, FullShotPoolReturnsMinusOne) {
    for (int i = 0; i < SHOT_POOL_SIZE; ++i)
        EXPECT_EQ(spawnShot(100, 100, 0.5f, 1.0f, SHOT_BOMB, KIND_BOMB), 199 - i);
    EXPECT_EQ(spawnShot(100, 100, 0.5f, 1.0f, SHOT_BOMB, KIND_BOMB), -1);
    releaseShot(42);
    EXPECT_EQ(spawnShot(100, 100, 0.5f, 1.0f, SHOT_BOMB, KIND_BOMB), 42);
}

TEST(AnimationTest, EveryModeShowsItsSequence) {
    struct Case {
        int mode, first, count, delay;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {MODE_LOOP, 10, 4, 0, {11, 12, 13, 10, 11, 12, 13, 10}},
        {MODE_LOOP_BACKWARD, 38, 8, 0, {45, 44, 43, 42, 41, 40, 39, 38, 45, 44}},
        {MODE_PING_PONG, 20, 4, 1, {21, 22, 23, 22, 21, 20, 21, 22, 23, 22, 21}},
        // Given delay 5 is stored as 2: each picture for three ticks.
        {MODE_LOOP, 161, 8, 5, {162, 162, 162, 163, 163, 163, 164}},
        // Given delay 2 or 3: every second tick.
        {MODE_LOOP_BACKWARD, 0, 3, 3, {2, 2, 1, 1, 0, 0, 2}},
    };
    for (const Case& c : cases) {
        Animation a;
        a.start(c.first, c.count, c.mode, c.delay, -1);
        EXPECT_EQ(frames(a, static_cast<int>(c.expected.size())), c.expected)
            << "mode " << c.mode << " delay " << c.delay;
        EXPECT_TRUE(a.active);
    }
}

TEST(AnimationTest, StartKeepsTheDrawingFields) {
    Animation a;
    a.drawnX = 7;
    a.drawnY = 8;
    a.drawn = true;
    a.drawnFrame = 99;
    a.start(3, 16, MODE_ONCE, 4, -1);
    EXPECT_EQ(a.drawnX, 7);
    EXPECT_EQ(a.drawnY, 8);
    EXPECT_TRUE(a.drawn);
    EXPECT_EQ(a.drawnFrame, 99);
    EXPECT_EQ(a.delay, 2);
    EXPECT_EQ(a.frame, 2);
}

TEST_F(WorldTest, OnceModeShowsEachFrameAndReleasesItsSlotExactlyOnce) {
    spawnAnim(62, 295, 76, 12, MODE_ONCE, 1);
    Animation& a = anims[299];
    ASSERT_TRUE(a.active);
    EXPECT_EQ(animStack.top, 298);
    for (int t = 0; t < 12; ++t) {
        EXPECT_EQ(a.step(), 76 + t);
        EXPECT_TRUE(a.active);
        EXPECT_EQ(animStack.top, 298);
    }
    a.step(); // the 13th step gives the slot back
    EXPECT_FALSE(a.active);
    EXPECT_EQ(a.slot, -1);
    EXPECT_EQ(animStack.top, 299);
    EXPECT_EQ(animStack.peek(), 299);
    for (int t = 0; t < 30; ++t)
        a.step();
    EXPECT_EQ(animStack.top, 299);
    // Slot 299 appears once on the stack.
    int count = 0;
    for (int i = 0; i <= animStack.top; ++i)
        count += animStack.entries[i] == 299;
    EXPECT_EQ(count, 1);
}

TEST_F(WorldTest, OnceModeWithDelayFiveHoldsEachPictureThreeTicks) {
    spawnAnim(0, 0, 89, 2, MODE_ONCE, 5);
    Animation& a = anims[299];
    EXPECT_EQ(frames(a, 6), (std::vector<int>{89, 89, 89, 90, 90, 90}));
    EXPECT_TRUE(a.active);
    a.step();
    EXPECT_FALSE(a.active);
    EXPECT_EQ(animStack.top, 299);
}

TEST_F(WorldTest, ShellStartsAtTheMouthWithDoubleSpeedAndMuzzleFlash) {
    const int s = spawnShot(25, 295, 0.0f, 5.0f, SHOT_SHELL, KIND_SHELL);
    ASSERT_EQ(s, 199);
    const Shot& shot = shots[s];
    EXPECT_TRUE(shot.active);
    EXPECT_FLOAT_EQ(shot.x, 62.0f);
    EXPECT_FLOAT_EQ(shot.y, 295.0f);
    EXPECT_FLOAT_EQ(shot.speed, 10.0f);
    EXPECT_EQ(shot.slot, 199);
    EXPECT_EQ(shot.anim.firstFrame, 161);
    EXPECT_EQ(shot.anim.frameCount, 8);
    EXPECT_EQ(shot.anim.slot, -1);
    EXPECT_EQ(shot.anim.delay, 2);
    // The flash is a pool animation at the mouth.
    EXPECT_EQ(animStack.top, 298);
    EXPECT_TRUE(anims[299].active);
    EXPECT_EQ(animX[299], 62);
    EXPECT_EQ(animY[299], 295);
    EXPECT_EQ(anims[299].firstFrame, 76);
    EXPECT_EQ(anims[299].frameCount, 12);
    EXPECT_EQ(anims[299].mode, MODE_ONCE);
    EXPECT_EQ(anims[299].delay, 0);
}

TEST_F(WorldTest, ShellMouthFollowsTheHeadingAndTruncatesTheFlashPosition) {
    // Straight up from the right pivot: 270 degrees.
    const int s = spawnShot(614, 295, 270 * DEG_TO_RAD, 5.0f, SHOT_SHELL, KIND_SHELL);
    EXPECT_NEAR(shots[s].x, 614.0f, 1e-3);
    EXPECT_NEAR(shots[s].y, 258.0f, 1e-3);
    EXPECT_EQ(animY[299], static_cast<int>(shots[s].y));
    EXPECT_EQ(animX[299], static_cast<int>(shots[s].x));
}

TEST_F(WorldTest, BombsAndDebrisFlyAtTwiceTheirGivenSpeedWithoutAFlash) {
    const int bomb = spawnShot(200, 50, 90 * DEG_TO_RAD, 0.8f, SHOT_BOMB, KIND_BOMB);
    EXPECT_FLOAT_EQ(shots[bomb].speed, 1.6f);
    EXPECT_FLOAT_EQ(shots[bomb].x, 200.0f);
    EXPECT_NEAR(shots[bomb].dirY, 1.0f, 1e-5);
    EXPECT_EQ(shots[bomb].anim.firstFrame, 46);
    const int drill = spawnShot(280, 60, 90 * DEG_TO_RAD, 1.0f, SHOT_BOMB, KIND_DRILL_BOMB);
    EXPECT_FLOAT_EQ(shots[drill].speed, 2.0f);
    EXPECT_EQ(shots[drill].anim.mode, MODE_PING_PONG);
    EXPECT_EQ(shots[drill].anim.firstFrame, 119);
    const int debris = spawnShot(10, 10, 300 * DEG_TO_RAD, 6.0f, SHOT_DEBRIS, 7);
    EXPECT_FLOAT_EQ(shots[debris].speed, 12.0f);
    EXPECT_EQ(shots[debris].anim.firstFrame, 194);
    EXPECT_EQ(shots[debris].anim.frameCount, 4);
    EXPECT_EQ(animStack.top, 299);
}

TEST_F(WorldTest, SetHeadingTurnsWithoutMoving) {
    const int s = spawnShot(300, 440, 90 * DEG_TO_RAD, 1.0f, SHOT_BOMB, KIND_DRILL_BOMB);
    shots[s].setHeading(180 * DEG_TO_RAD);
    EXPECT_NEAR(shots[s].dirX, -1.0f, 1e-6);
    EXPECT_NEAR(shots[s].dirY, 0.0f, 1e-5);
    EXPECT_FLOAT_EQ(shots[s].x, 300.0f);
    EXPECT_FLOAT_EQ(shots[s].speed, 2.0f);
}

TEST(StarTest, ColoursBySpeedStep) {
    const int expected[20] = {25, 25, 24, 24, 23, 22, 22, 22, 21, 21,
                              20, 19, 19, 19, 18, 18, 17, 16, 16, 16};
    for (int k = 1; k <= 20; ++k) {
        EXPECT_EQ(starColour(k), expected[k - 1]) << "k " << k;
        EXPECT_FLOAT_EQ(starSpeed(k), k * 0.1f);
    }
}

TEST(StarTest, InitStarsDrawsXYThenSpeedPerStar) {
    seedRandom(77);
    initStars();
    seedRandom(77);
    for (const Star& s : stars) {
        const float x = static_cast<float>(randomBelow(640));
        const float y = static_cast<float>(randomBelow(261));
        const int k = randomBelow(20) + 1;
        EXPECT_EQ(s.x, x);
        EXPECT_EQ(s.y, y);
        EXPECT_EQ(s.speed, starSpeed(k));
        EXPECT_EQ(s.colour, starColour(k));
        EXPECT_EQ(s.drawnX, s.x);
        EXPECT_EQ(s.drawnY, s.y);
    }
}

TEST(StarTest, DriftWrapsToTheRightEdgeInTheSameCall) {
    stars[0] = Star{0.5f, 10, 0, 0, 21, 1.0f};
    stars[1] = Star{0.0f, 20, 0, 0, 25, 0.1f};
    stars[2] = Star{100.0f, 30, 0, 0, 16, 2.0f};
    driftStars();
    EXPECT_EQ(stars[0].x, 639.0f);
    EXPECT_EQ(stars[0].y, 10.0f);
    EXPECT_EQ(stars[0].colour, 21);
    EXPECT_EQ(stars[1].x, 639.0f);
    EXPECT_EQ(stars[1].speed, 0.1f);
    EXPECT_EQ(stars[2].x, 98.0f);
}

} // namespace
