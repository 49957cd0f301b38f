// The starting state of a game on each difficulty.
#include <gtest/gtest.h>

#include "game/newgame.h"
#include "game/world.h"
#include "render/render.h"
#include "screens/switching.h"

namespace {

void dirtyTheWorld() {
    score = 1234;
    shownScore = 1200;
    shotsFired = 10;
    shotsHit = 3;
    accuracy = 0.3f;
    wave = 12;
    wavePause = 5;
    spawnTimer = 2;
    SOS = 1;
    STK = 4;
    BTK = 2;
    gameOver = true;
    gameWon = true;
    endCountdown = 3;
    screenshotRequested = true;
    fullRedrawRequested = false;
    switchedOut = true;
    logicTicks = 9;
    leftCannon.heat = 12;
    leftCannon.cooldown = 5;
    leftCannon.deg = 33;
    rightCannon.alive = false;
    leftTunnelBroken = 4;
    buildingFloors[1] = 0;
    animStack.top = 3;
    anims[299].active = true;
    shots[10].active = true;
    enemies[3].active = true;
}

TEST(NewGameTest, ThreeDifficulties) {
    struct Case {
        int difficulty;
        int floors[4];
        bool rightAlive;
        int rightBroken;
    };
    const Case cases[] = {
        {1, {4, 6, 6, 4}, true, 0},
        {2, {2, 4, 4, 2}, true, 0},
        {3, {1, 2, 0, 1}, false, 11},
    };
    for (const Case& c : cases) {
        dirtyTheWorld();
        difficulty = c.difficulty;
        newGame();
        SCOPED_TRACE(c.difficulty);
        EXPECT_EQ(difficulty, c.difficulty);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(buildingFloors[i], c.floors[i]);
            EXPECT_EQ(buildingStartFloors[i], c.floors[i]);
        }
        EXPECT_EQ(rightCannon.alive, c.rightAlive);
        EXPECT_EQ(rightTunnelBroken, c.rightBroken);
        EXPECT_TRUE(leftCannon.alive);
        EXPECT_EQ(leftTunnelBroken, 0);

        EXPECT_EQ(score, 0);
        EXPECT_EQ(shownScore, 0);
        EXPECT_EQ(shotsFired, 0);
        EXPECT_EQ(shotsHit, 0);
        EXPECT_EQ(accuracy, 0);
        EXPECT_EQ(wave, 0);
        EXPECT_EQ(wavePause, 0);
        EXPECT_EQ(spawnTimer, 30);
        EXPECT_EQ(SOS + MOS + BOS + STK + MTK + BTK, 0);
        EXPECT_FALSE(gameOver);
        EXPECT_FALSE(gameWon);
        EXPECT_EQ(endCountdown, 75);
        EXPECT_FALSE(screenshotRequested);
        EXPECT_TRUE(fullRedrawRequested);
        EXPECT_FALSE(switchedOut);
        EXPECT_EQ(logicTicks, 0);

        EXPECT_EQ(leftCannon.x, 25);
        EXPECT_EQ(leftCannon.y, 295);
        EXPECT_EQ(rightCannon.x, 614);
        EXPECT_EQ(rightCannon.y, 295);
        EXPECT_EQ(leftCannon.heat, 0);
        EXPECT_EQ(leftCannon.cooldown, 0);
        EXPECT_EQ(leftCannon.deg, 33); // aim is not reset

        const int bx[4] = {183, 263, 337, 417};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(buildingX[i], bx[i]);
        const int tx[11] = {263, 223, 183, 143, 103, 63, 23, 0, 0, 0, 0};
        const int ty[11] = {131, 131, 131, 131, 131, 131, 131, 91, 51, 11, 0};
        for (int i = 0; i < 11; ++i) {
            EXPECT_EQ(tunnelX[i], tx[i]);
            EXPECT_EQ(tunnelY[i], ty[i]);
        }

        EXPECT_EQ(animStack.peek(), 299);
        EXPECT_EQ(shotStack.peek(), 199);
        EXPECT_EQ(enmyStack.peek(), 24);
        EXPECT_FALSE(anims[299].active);
        EXPECT_FALSE(shots[10].active);
        EXPECT_FALSE(enemies[3].active);
        for (int i = 0; i < ANIM_POOL_SIZE; ++i)
            EXPECT_EQ(anims[i].slot, i);
        for (int i = 0; i < SHOT_POOL_SIZE; ++i)
            EXPECT_EQ(shots[i].slot, i);
        for (int i = 0; i < ENEMY_POOL_SIZE; ++i)
            EXPECT_EQ(enemies[i].slot, i);
    }
    difficulty = 1;
}

} // namespace
