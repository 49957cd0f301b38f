/*
 * Sets the world up for a new game: counters, cannons, city, tunnels, and the three object pools
 * with their free stacks. The difficulty is read here, not changed, and picks the building floors.
 * Order matters in two places: the cannons are placed before the pointer range is taken from them,
 * and each free stack is emptied before its slots are pushed.
 */
#include "game/newgame.h"

#include <allegro.h>

#include "frame/display_state.h"
#include "frame/mouse.h"
#include "frame/objects.h"
#include "frame/resources.h"
#include "game/recording.h"
#include "game/world.h"

namespace {

constexpr int START_SPAWN_TIMER = 30;
constexpr int POINTER_FOCUS = 20;

// Floors of the four buildings, left to right, by difficulty 1..3.
constexpr int startFloors[3][4] = {{4, 6, 6, 4}, {2, 4, 4, 2}, {1, 2, 0, 1}};

void resetStack(FreeStack& stack) {
    stack.top = -1;
    stack.lowestHanded = stack.capacity;
}

} // namespace

void newGame() {
    screenshotRequested = false;
    // The sound hash accumulates over a game, so a recorded game and its replay must both begin it
    // from 0.
    resetSoundRequests();
    fullRedrawRequested = true;

    shotsFired = 0;
    shotsHit = 0;
    buildingBonus = 0;
    accuracyBonus = 0;
    shownScore = 0;
    score = 0;
    accuracy = 0;
    logicTicks = 0;

    gameOver = false;
    gameWon = false;
    switchedOut = false;
    endCountdown = END_COUNTDOWN_TICKS;

    leftCannon.x = 25;
    leftCannon.y = 295;
    rightCannon.x = 614;
    rightCannon.y = 295;
    for (Cannon* c : {&leftCannon, &rightCannon}) {
        c->cooldown = 0;
        c->alive = true;
        c->heat = 0;
    }

    constexpr int startBuildingX[4] = {183, 263, 337, 417};
    for (int i = 0; i < 4; ++i)
        buildingX[i] = startBuildingX[i];

    constexpr int risingTunnelY[4] = {91, 51, 11, 0};
    // Seven level segments step left by 40 from x 263 to x 23, all at 131; the last four share x 0
    // and rise through 91, 51 and 11 to 0.
    for (int i = 0; i < 7; ++i) {
        tunnelX[i] = 263 - 40 * i;
        tunnelY[i] = 131;
    }
    for (int i = 7; i < 11; ++i) {
        tunnelX[i] = 0;
        tunnelY[i] = risingTunnelY[i - 7];
    }
    leftTunnelBroken = 0;
    rightTunnelBroken = 0;

    SOS = MOS = BOS = 0;
    STK = MTK = BTK = 0;
    wave = 0;
    wavePause = 0;
    spawnTimer = START_SPAWN_TIMER;

    // An unknown difficulty plays as the nearest one rather than reading past the table.
    const int d = difficulty < 1 ? 1 : (difficulty > 3 ? 3 : difficulty);
    for (int i = 0; i < 4; ++i) {
        buildingStartFloors[i] = startFloors[d - 1][i];
        buildingFloors[i] = startFloors[d - 1][i];
    }
    if (d == 3) {
        // The hard game starts with the right cannon and its tunnel already gone.
        rightTunnelBroken = 11;
        rightCannon.alive = false;
    }

    setGameMouseRange(leftCannon.x, 0, rightCannon.x, rightCannon.y);
    // Without loaded game data there is no pointer picture to take, so this step is skipped and
    // the rest of the set-up still runs.
    if (gameData) useGamePointer(static_cast<BITMAP*>(gameData[OBJ_POINTER].dat), POINTER_FOCUS);

    resetStack(animStack);
    resetStack(shotStack);
    resetStack(enmyStack);
    for (int i = 0; i < ANIM_POOL_SIZE; ++i) {
        anims[i].active = false;
        animX[i] = 0;
        animY[i] = 0;
        anims[i].slot = i;
        // Slots are pushed in the same ascending order for every game, because the order of the
        // free stack is part of the world hash.
        animStack.push(i);
    }
    for (int i = 0; i < SHOT_POOL_SIZE; ++i) {
        shots[i].active = false;
        shots[i].slot = i;
        shotStack.push(i);
    }
    for (int i = 0; i < ENEMY_POOL_SIZE; ++i) {
        enemies[i].active = false;
        enemies[i].slot = i;
        enmyStack.push(i);
    }
}
