// Drill bombs in the tunnels: one segment per bomb, the cannon at the eleventh, and a dead
// cannon's tunnel.
#include <gtest/gtest.h>

#include <cmath>

#include "frame/objects.h"
#include "game/sound.h"
#include "play_support.h"

using namespace playsupport;

namespace {

struct Side {
    const char* name;
    int dropX; // inside the bomb window of building 1 or 2
    int* broken;
    Cannon* cannon;
    float debrisHeading0; // first cannon debris heading, degrees
    float debrisStep;
};

Side leftSide() {
    return {"left", 283, &leftTunnelBroken, &leftCannon, 285.0f, 15.0f};
}
Side rightSide() {
    return {"right", 357, &rightTunnelBroken, &rightCannon, 255.0f, -15.0f};
}

// Drops a drill bomb as a saucer over the flattened building would and flies it until it is
// gone; gives the bomb's position before its last tick.
struct Journey {
    float lastX, lastY;
    int ticks;
};
Journey dropDrillBomb(int x) {
    int slot = spawnShot(x, 120, 90.0f * DEG_TO_RAD, 1.0f, SHOT_BOMB, KIND_DRILL_BOMB);
    Journey j{0, 0, 0};
    while (shots[slot].active && shots[slot].kind == KIND_DRILL_BOMB && j.ticks < 1000) {
        j.lastX = shots[slot].x;
        j.lastY = shots[slot].y;
        stepShots();
        j.ticks++;
    }
    return j;
}

TEST(Tunnel, DrillBombThroughAnIntactTunnelBreaksExactlyOneSegment) {
    for (const Side& side : {leftSide(), rightSide()}) {
        SCOPED_TRACE(side.name);
        freshGame(1);
        buildingFloors[1] = buildingFloors[2] = 0;
        Journey j = dropDrillBomb(side.dropX);
        EXPECT_EQ(*side.broken, 1);
        EXPECT_EQ(leftTunnelBroken + rightTunnelBroken, 1);
        EXPECT_TRUE(tunnelChanged);
        EXPECT_TRUE(side.cannon->alive);
        EXPECT_EQ(soundprobe::ids(), std::vector<int>{SOUND_DEMOLITION});
        // Straight down at 2 pixels per tick until it is inside segment 0 (y 431..471).
        EXPECT_NEAR(j.lastX, side.dropX, 1e-3f);
        EXPECT_GE(j.lastY, 430.0f);
        EXPECT_LT(j.lastY, 432.0f);
        EXPECT_EQ(activeShotsOfKind(24), 4);
    }
}

TEST(Tunnel, ElevenDrillBombsDestroyTheCannon) {
    for (const Side& side : {leftSide(), rightSide()}) {
        SCOPED_TRACE(side.name);
        freshGame(1);
        buildingFloors[1] = buildingFloors[2] = 0;
        for (int n = 1; n <= 10; n++) {
            dropDrillBomb(side.dropX);
            ASSERT_EQ(*side.broken, n) << "bomb " << n;
            ASSERT_TRUE(side.cannon->alive);
        }
        soundprobe::clear();
        int bombSlot =
            spawnShot(side.dropX, 120, 90.0f * DEG_TO_RAD, 1.0f, SHOT_BOMB, KIND_DRILL_BOMB);
        int t = 0;
        while (shots[bombSlot].active && shots[bombSlot].kind == KIND_DRILL_BOMB && t < 1000) {
            stepShots();
            t++;
        }
        EXPECT_EQ(*side.broken, 11);
        EXPECT_FALSE(side.cannon->alive);
        const std::vector<int> order{SOUND_BIG_EXPLOSION, SOUND_DEMOLITION};
        EXPECT_EQ(soundprobe::ids(), order);
        // Four pieces of the cannon, one of each kind, flying out at their fixed headings.
        for (int k = 0; k < 4; k++) {
            int found = 0;
            for (const Shot& s : shots)
                if (s.active && s.kind == 20 + k) {
                    found++;
                    float heading = (side.debrisHeading0 + side.debrisStep * k) * DEG_TO_RAD;
                    EXPECT_FLOAT_EQ(s.dirX, std::cos(heading)) << "kind " << 20 + k;
                    EXPECT_FLOAT_EQ(s.speed, 12.0f);
                    EXPECT_NEAR(s.x, side.cannon->x, 15.0f);
                }
            EXPECT_EQ(found, 1) << "kind " << 20 + k;
        }
        EXPECT_EQ(activeShotsOfKind(24), 4);
    }
}

TEST(Tunnel, DrillBombInADestroyedCannonsTunnelFizzles) {
    freshGame(3); // the right cannon is gone from the start, its tunnel wholly broken
    buildingFloors[2] = 0;
    ASSERT_FALSE(rightCannon.alive);
    ASSERT_EQ(rightTunnelBroken, 11);
    Journey j = dropDrillBomb(357);
    EXPECT_EQ(rightTunnelBroken, 11);
    EXPECT_EQ(leftTunnelBroken, 0);
    EXPECT_FALSE(tunnelChanged);
    EXPECT_TRUE(soundprobe::calls().empty());
    // It bursts in the first segment box it reaches (segment 0, below y 431).
    EXPECT_GE(j.lastY, 430.0f);
    EXPECT_LT(j.lastY, 432.0f);
    int flashes = 0;
    for (int i = 0; i < ANIM_POOL_SIZE; i++)
        if (anims[i].active && anims[i].firstFrame == OBJ_HIT_FLASH) flashes++;
    EXPECT_EQ(flashes, 1);
    for (int k = 20; k <= 24; k++)
        EXPECT_EQ(activeShotsOfKind(k), 0);
}

} // namespace
