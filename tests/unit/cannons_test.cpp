// Aiming, firing, heat and cooling of the two cannons, through the real logic tick.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/cannons.h"
#include "game/simulation.h"
#include "game/world.h"

namespace {

class CannonTest : public ::testing::Test {
  protected:
    void SetUp() override { simStartGame(1, 42); }
    void TearDown() override { simStartGame(1, 42); }
};

SimInput mouseAt(int x, int y, int buttons = 0) {
    SimInput in;
    in.mouseX = x;
    in.mouseY = y;
    in.buttons = buttons;
    return in;
}

TEST_F(CannonTest, AimAngleFromDistances) {
    struct Case {
        int mx, my;
        float leftDeg, rightDeg;
    };
    const Case cases[] = {
        {25, 100, 90.0f, 18.318f}, // straight above the left pivot
        {25, 295, 90.0f, 0.0f},    // on the left pivot: d_x = d_y = 0
        {614, 0, 26.604f, 90.0f},  // above the right pivot
        {300, 295, 0.0f, 0.0f},    // level with both pivots
        {320, 0, 45.0f, 45.097f},  // 295 up; 295 across to the left, 294 to the right
    };
    for (const Case& c : cases) {
        simTick(mouseAt(c.mx, c.my));
        SCOPED_TRACE(c.mx);
        EXPECT_NEAR(leftCannon.deg, c.leftDeg, 0.01);
        EXPECT_NEAR(rightCannon.deg, c.rightDeg, 0.01);
        EXPECT_EQ(leftCannon.d_x, std::abs(c.mx - 25));
        EXPECT_EQ(rightCannon.d_x, std::abs(c.mx - 614));
        EXPECT_EQ(leftCannon.d_y, std::abs(c.my - 295));
    }
}

TEST_F(CannonTest, ShellHeadingsFollowTheAim) {
    simTick(mouseAt(25, 100, 1)); // left cannon straight up
    const Shot& up = shots[199];
    ASSERT_TRUE(up.active);
    EXPECT_NEAR(up.dirX, 0.0f, 1e-5);
    EXPECT_NEAR(up.dirY, -1.0f, 1e-5);
    EXPECT_NEAR(up.x, 25.0f, 1e-3);
    // 37 pixels out of the barrel, then its first 10-pixel step: shots fly after firing.
    EXPECT_NEAR(up.y, 248.0f, 1e-3);

    simStartGame(1, 42);
    simTick(mouseAt(300, 295, 3)); // level: horizontal toward the other side
    EXPECT_NEAR(shots[199].dirX, 1.0f, 1e-6);
    EXPECT_NEAR(shots[199].dirY, 0.0f, 1e-5);
    EXPECT_NEAR(shots[198].dirX, -1.0f, 1e-6);
    EXPECT_NEAR(shots[198].x, 567.0f, 1e-3);
}

TEST_F(CannonTest, BothButtonsFireBothCannonsLeftFirst) {
    simTick(mouseAt(320, 100, 3));
    EXPECT_EQ(shotsFired, 2);
    // The first shell launched takes the slot on top of the stack.
    ASSERT_TRUE(shots[199].active);
    ASSERT_TRUE(shots[198].active);
    EXPECT_LT(shots[199].x, 320.0f);
    EXPECT_GT(shots[198].x, 320.0f);
    EXPECT_EQ(leftCannon.cooldown, FIRE_COOLDOWN);
    EXPECT_EQ(rightCannon.cooldown, FIRE_COOLDOWN);
    EXPECT_EQ(leftCannon.heat, rightCannon.heat);
    // Both muzzle flashes were started and stepped to their first picture in the same tick.
    // The flash stays at the muzzle; the shell has already flown one step from there.
    EXPECT_NEAR(animX[299], shots[199].x - shots[199].speed * shots[199].dirX, 1.0f);
    EXPECT_EQ(anims[299].frame, 76);
    EXPECT_EQ(anims[298].frame, 76);
}

TEST_F(CannonTest, DestroyedCannonOnlyRestartsItsCooldown) {
    rightCannon.alive = false;
    rightCannon.heat = 3.0f;
    simTick(mouseAt(320, 100, 2));
    EXPECT_EQ(rightCannon.cooldown, FIRE_COOLDOWN);
    EXPECT_EQ(rightCannon.heat, 3.0f); // neither heated nor cooled
    EXPECT_EQ(shotsFired, 0);
    EXPECT_EQ(shotStack.top, 199);
    EXPECT_EQ(animStack.top, 299);
    EXPECT_FALSE(gameOver);
}

TEST_F(CannonTest, HeatLimitAndCeiling) {
    struct Case {
        float heat;
        bool fires;
        float heatAfter;
    };
    const float justBelow = std::nextafter(18.28f, 0.0f);
    const Case cases[] = {
        {18.28f, false, 18.28f},    {justBelow, true, 20.0f}, {18.27f, true, 20.0f},
        {1.0f, true, 1.0f + 1.84f}, {20.0f, false, 20.0f},
    };
    for (const Case& c : cases) {
        simStartGame(1, 42);
        leftCannon.heat = c.heat;
        leftCannon.deg = 45;
        fireCannon(CANNON_LEFT);
        SCOPED_TRACE(c.heat);
        EXPECT_EQ(leftCannon.cooldown, FIRE_COOLDOWN);
        EXPECT_EQ(shotsFired, c.fires ? 1 : 0);
        EXPECT_EQ(shots[199].active, c.fires);
        EXPECT_EQ(leftCannon.heat, c.heatAfter);
    }
}

TEST_F(CannonTest, CoolingSteps) {
    struct Case {
        float heat, after;
    };
    const Case cases[] = {
        {15.0f, 15.0f - 0.09f}, {15.05f, 15.05f - 0.072f}, {20.0f, 20.0f - 0.072f}, {0.05f, 0.0f},
        {0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        leftCannon.heat = c.heat;
        rightCannon.heat = c.heat;
        rightCannon.alive = false;
        coolCannons();
        EXPECT_EQ(leftCannon.heat, c.after) << c.heat;
        EXPECT_EQ(rightCannon.heat, c.heat) << "a destroyed cannon keeps its heat";
    }
}

TEST_F(CannonTest, OwedTicksCoolOnlyWhenTheRestIsAMultipleOfFive) {
    struct Case {
        int owed, coolingSteps;
    };
    const Case cases[] = {{1, 1}, {4, 1}, {5, 1}, {6, 2}, {7, 2}, {10, 2}, {11, 3}};
    for (const Case& c : cases) {
        simStartGame(1, 42);
        leftCannon.heat = 10.0f;
        simTick(mouseAt(320, 100), c.owed);
        float expected = 10.0f;
        for (int i = 0; i < c.coolingSteps; ++i)
            expected -= 0.09f;
        EXPECT_EQ(leftCannon.heat, expected) << c.owed << " owed ticks";
        EXPECT_EQ(logicTicks, 0);
    }
}

TEST_F(CannonTest, HeldButtonFires23ShellsThenOneEvery24Ticks) {
    std::vector<int> fired;
    float last = 0;
    for (int t = 0; t < 600; ++t) {
        simTick(mouseAt(200, 50, 1));
        if (shotsFired != last) fired.push_back(t);
        last = shotsFired;
    }
    ASSERT_GT(fired.size(), 30u);
    EXPECT_EQ(fired[0], 0);
    for (std::size_t i = 1; i < 23; ++i)
        EXPECT_EQ(fired[i] - fired[i - 1], 12) << "shell " << i;
    for (std::size_t i = 23; i < fired.size(); ++i)
        EXPECT_EQ(fired[i] - fired[i - 1], 24) << "shell " << i;
    EXPECT_EQ(leftCannon.alive, true);
}

TEST_F(CannonTest, GameIsLostWhenBothCannonsAreGone) {
    simStartGame(3, 42);
    EXPECT_FALSE(rightCannon.alive);
    simTick(mouseAt(320, 100, 2)); // the right button does nothing on hard
    EXPECT_EQ(shotsFired, 0);
    EXPECT_FALSE(gameOver);
    leftCannon.alive = false;
    simTick(mouseAt(320, 100));
    EXPECT_TRUE(gameOver);
    EXPECT_EQ(endCountdown, 74);
}

} // namespace
