// Saucer flight: the straight start, the course change, the sky band and the bombing.
#include <gtest/gtest.h>

#include <cmath>

#include "game/saucer.h"
#include "play_support.h"

using namespace playsupport;

namespace {

TEST(Saucer, SmallSaucerFliesStraightForTwelveTicksAndTurnsOnTheThirteenth) {
    freshGame(1);
    int s = launchSaucer(-10, 30, 5.0f, SAUCER_SMALL);
    Enemy& e = enemies[s];
    EXPECT_EQ(SOS, 1);
    EXPECT_EQ(e.speed, 6);
    EXPECT_EQ(e.hitPoints, 1);
    EXPECT_EQ(e.bombs, 1);
    const float startDirX = e.dirX, startDirY = e.dirY;
    for (int t = 1; t <= 12; t++) {
        e.update();
        ASSERT_EQ(e.dirX, startDirX);
        ASSERT_EQ(e.dirY, startDirY);
        // About 5.98 pixels right and 0.52 down per tick.
        EXPECT_NEAR(e.x, -10 + t * 5.97717f, 1e-3f * t);
        EXPECT_NEAR(e.y, 30 + t * 0.522934f, 1e-3f * t);
    }
    EXPECT_EQ(e.turnCountdown, 1);

    const float x12 = e.x, y12 = e.y;
    e.update();
    EXPECT_EQ(e.turnCountdown, SAUCER_TURN_INTERVAL);
    // Nine candidates from the old heading (5 degrees), 0.02182 apart, all to one side.
    EXPECT_NEAR(turnAngles[0], 5.0f * DEG_TO_RAD, 1e-5f);
    const float side = turnAngles[1] > turnAngles[0] ? 1.0f : -1.0f;
    for (int i = 0; i < 9; i++)
        EXPECT_NEAR(turnAngles[i], turnAngles[0] + side * i * SAUCER_TURN_STEP, 1e-5f);
    int chosen = -1;
    for (int i = 0; i < 9; i++)
        if (e.dirX == std::cos(turnAngles[i]) && e.dirY == std::sin(turnAngles[i])) chosen = i;
    EXPECT_NE(chosen, -1) << "new heading is not one of the candidates";
    // The 13th move already uses the new heading.
    EXPECT_NEAR(e.x - x12, 6 * e.dirX, 1e-4f);
    EXPECT_NEAR(e.y - y12, 6 * e.dirY, 1e-4f);
}

TEST(Saucer, LeavingTheBandForcesACourseChangeOnTheNextTick) {
    struct Case {
        float startY, angle; // degrees
        float forced;        // heading given by the forced change
    };
    const Case cases[] = {
        {149.0f, 175.0f, 185.0f}, // leftward below the band: turned slightly up
        {149.0f, 5.0f, 5.0f},     // rightward below the band: turned (again) slightly down
        {21.0f, 355.0f, 5.0f},    // rightward above the band
        {21.0f, 185.0f, 185.0f},  // leftward above the band: turned further up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        freshGame(1);
        int s = launchSaucer(300, 0, c.angle, SAUCER_MEDIUM);
        Enemy& e = enemies[s];
        e.y = c.startY;
        e.y += c.startY > 100 ? 0.9f : -0.9f; // the first move crosses the band edge
        e.update();
        ASSERT_TRUE(e.y <= 20 || e.y >= 150) << e.y;
        EXPECT_EQ(e.turnCountdown, 1);
        for (int t = 0; t < 3; t++) {
            e.update();
            EXPECT_FLOAT_EQ(e.dirX, std::cos(c.forced * DEG_TO_RAD));
            EXPECT_FLOAT_EQ(e.dirY, std::sin(c.forced * DEG_TO_RAD));
            if (e.y > 20 && e.y < 150) break;
            EXPECT_EQ(e.turnCountdown, 1) << "still outside: forced again next tick";
        }
    }
}

TEST(Saucer, MediumSaucerBombsBuildingZero) {
    freshGame(1); // building 0 has 4 floors, left edge 183
    int s = launchSaucer(199, 100, 0.0f, SAUCER_MEDIUM);
    Enemy& e = enemies[s];
    int bombSlot = shotStack.peek();
    e.update(); // x 203: inside the window 202 < x <= 204
    ASSERT_TRUE(shots[bombSlot].active);
    const Shot& b = shots[bombSlot];
    EXPECT_EQ(b.kind, KIND_BOMB);
    EXPECT_EQ(b.type, SHOT_BOMB);
    EXPECT_FLOAT_EQ(b.x, 203.0f);
    EXPECT_FLOAT_EQ(b.y, 100.0f);
    EXPECT_FLOAT_EQ(b.speed, 1.6f);
    EXPECT_NEAR(b.dirY, 1.0f, 1e-5f);
    EXPECT_EQ(e.bombs, 2);
    EXPECT_TRUE(e.bombedBuilding[0]);
    // One decision per building: turning back over it drops nothing more.
    e.x = 201;
    e.update();
    EXPECT_EQ(e.bombs, 2);
    EXPECT_EQ(activeShotsOfKind(KIND_BOMB), 1);
}

TEST(Saucer, FastSaucerCanStepOverTheBombWindow) {
    freshGame(1);
    int s = launchSaucer(196, 100, 0.0f, SAUCER_SMALL);
    Enemy& e = enemies[s];
    e.update(); // 202: not yet inside 202 < x <= 204
    EXPECT_FALSE(e.bombedBuilding[0]);
    e.update(); // 208: already past it
    EXPECT_FALSE(e.bombedBuilding[0]);
    EXPECT_EQ(e.bombs, 1);
    EXPECT_EQ(activeShotsOfKind(KIND_BOMB), 0);
}

TEST(Saucer, DrillBombsOverFlattenedMiddleBuildings) {
    freshGame(1);
    buildingFloors[1] = 0;
    buildingFloors[2] = 0;
    int s = launchSaucer(279, 100, 0.0f, SAUCER_BIG); // 2 pixels per tick: cannot miss a window
    Enemy& e = enemies[s];
    for (int t = 0; t < 45; t++)
        e.update();
    EXPECT_TRUE(e.bombedBuilding[1]);
    EXPECT_TRUE(e.bombedBuilding[2]);
    EXPECT_EQ(e.bombs, 3);
    int drills = 0;
    for (const Shot& b : shots)
        if (b.active && b.kind == KIND_DRILL_BOMB) {
            drills++;
            EXPECT_EQ(b.type, SHOT_BOMB);
            EXPECT_FLOAT_EQ(b.speed, 2.0f);
            // Dropped at the saucer's centre, truncated: inside 282 < x <= 284 or 356 < x <= 358.
            EXPECT_TRUE((b.x >= 282 && b.x <= 284) || (b.x >= 356 && b.x <= 358)) << b.x;
        }
    EXPECT_EQ(drills, 2);

    // With the left tunnel wholly destroyed the bomb over building 1 is used up for nothing.
    freshGame(1);
    buildingFloors[1] = 0;
    leftTunnelBroken = 11;
    s = launchSaucer(279, 100, 0.0f, SAUCER_BIG);
    for (int t = 0; t < 5; t++)
        enemies[s].update();
    EXPECT_TRUE(enemies[s].bombedBuilding[1]);
    EXPECT_EQ(enemies[s].bombs, 4);
    EXPECT_EQ(activeShotsOfKind(KIND_DRILL_BOMB), 0);
}

TEST(Saucer, LeavingTheScreenLowersOnlyTheInFlightCounter) {
    freshGame(1);
    MTK = 2;
    int s = launchSaucer(640, 80, 0.0f, SAUCER_MEDIUM);
    Enemy& e = enemies[s];
    int t = 0;
    while (e.active && t < 20)
        e.update(), t++;
    EXPECT_FALSE(e.active);
    EXPECT_EQ(MOS, 0);
    EXPECT_EQ(MTK, 2);
    EXPECT_EQ(enmyStack.peek(), s);
}

} // namespace
