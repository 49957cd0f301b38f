#include "game/simulation.h"

#include <allegro.h>

#include <cstdio>

#include "frame/mouse.h"
#include "game/loop.h"
#include "game/newgame.h"
#include "game/random.h"
#include "game/recording.h"
#include "game/replay.h"
#include "game/world.h"

namespace {

constexpr int MOUSE_MIN_X = 25;
constexpr int MOUSE_MAX_X = 614;
constexpr int MOUSE_MIN_Y = 0;
constexpr int MOUSE_MAX_Y = 295;

int clampTo(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

// The script's input as the game screen would read it; the pointer is put there too, so that
// a frame drawn after the tick shows it where the tick aimed.
TickInput tickInput(const SimInput& in) {
    TickInput t;
    t.mouseX = clampTo(in.mouseX, MOUSE_MIN_X, MOUSE_MAX_X);
    t.mouseY = clampTo(in.mouseY, MOUSE_MIN_Y, MOUSE_MAX_Y);
    t.buttons = in.buttons & 3;
    t.escape = in.escape;
    t.f12 = in.f12;
    setGameMouseVariables(t.mouseX, t.mouseY);
    return t;
}

char fault[128];

// One pool against its free stack, from snapshots of the records' active flags and slot numbers.
template <std::size_t N>
const char* checkPool(const char* name, const FreeStack& stack, const bool (&active)[N],
                      const int (&slots)[N]) {
    int onStack[N] = {};
    for (int i = 0; i <= stack.top; ++i) {
        const int s = stack.entries[i];
        if (s < 0 || s >= static_cast<int>(N)) {
            std::snprintf(fault, sizeof fault, "%s stack holds slot %d", name, s);
            return fault;
        }
        ++onStack[s];
    }
    for (int s = 0; s < static_cast<int>(N); ++s) {
        if (onStack[s] > 1) {
            std::snprintf(fault, sizeof fault, "%s slot %d is on its stack %d times", name, s,
                          onStack[s]);
            return fault;
        }
        if (active[s] == (onStack[s] == 1)) {
            std::snprintf(fault, sizeof fault, "%s slot %d is %s", name, s,
                          active[s] ? "active and on its stack" : "neither active nor free");
            return fault;
        }
        if (active[s] && slots[s] != s) {
            std::snprintf(fault, sizeof fault, "%s slot %d calls itself %d", name, s, slots[s]);
            return fault;
        }
        if (active[s] && s < stack.lowestHanded) { // the renderer would not see it
            std::snprintf(fault, sizeof fault, "%s slot %d is active but was never handed out",
                          name, s);
            return fault;
        }
    }
    return nullptr;
}

} // namespace

void simStartGame(int newDifficulty, unsigned seed, int recordEvery) {
    seedRandom(seed);
    difficulty = newDifficulty;
    if (recordEvery > 0)
        startRecording(recordEvery);
    else
        stopRecording();
    newGame();
    initStars();
    tickInput(SimInput{});
}

void simTick(const SimInput& input, int owed) {
    const TickInput in = tickInput(input);
    logicTicks = owed;
    while (logicTicks > 0)
        logicTick(in);
}

int replayRunTo(int tick) {
    while (replayActive() && replayTicksRun() < tick && !replayFinished() &&
           replayMismatch().tick < 0) {
        // One owed tick; the recorded count decides the barrels' cooling.
        logicTicks = 1;
        logicTick(replayNextInput());
    }
    return replayTicksRun();
}

bool simGameEnded() {
    return endCountdown <= 0;
}

const char* checkPoolInvariants() {
    {
        bool a[ANIM_POOL_SIZE];
        int s[ANIM_POOL_SIZE];
        for (int i = 0; i < ANIM_POOL_SIZE; ++i) {
            a[i] = anims[i].active;
            s[i] = anims[i].slot;
        }
        if (const char* f = checkPool("animation", animStack, a, s)) return f;
    }
    {
        bool a[SHOT_POOL_SIZE];
        int s[SHOT_POOL_SIZE];
        for (int i = 0; i < SHOT_POOL_SIZE; ++i) {
            a[i] = shots[i].active;
            s[i] = shots[i].slot;
        }
        if (const char* f = checkPool("shot", shotStack, a, s)) return f;
    }
    {
        bool a[ENEMY_POOL_SIZE];
        int s[ENEMY_POOL_SIZE];
        for (int i = 0; i < ENEMY_POOL_SIZE; ++i) {
            a[i] = enemies[i].active;
            s[i] = enemies[i].slot;
        }
        if (const char* f = checkPool("saucer", enmyStack, a, s)) return f;
    }
    return nullptr;
}
