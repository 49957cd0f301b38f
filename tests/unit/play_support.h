#pragma once
// Small helpers for tests that drive the world directly: a fresh game, launching a saucer by
// hand, and stepping the shot pool the way the logic tick does.
#include <allegro.h>

#include "game/collisions.h"
#include "game/simulation.h"
#include "game/world.h"
#include "screens/menu.h"
#include "sound_probe.h"

namespace playsupport {

inline void freshGame(int newDifficulty, unsigned seed = 1234) {
    jokeMode = false;
    simStartGame(newDifficulty, seed);
    tunnelChanged = false;
    buildingsChanged = false;
    soundprobe::clear();
}

// Launches a saucer into the next free slot, as the wave logic does, and returns its slot.
inline int launchSaucer(int x, int y, float angleDeg, int size) {
    int s = enmyStack.peek();
    enemies[s].start(x, y, angleDeg, size, s);
    enmyStack.pop();
    return s;
}

// The shot and animation steps of one logic tick, without aiming, firing or waves.
inline void stepShots() {
    for (Shot& s : shots)
        s.update();
    for (Animation& a : anims)
        a.step();
}

inline int activeShotsOfKind(int kind) {
    int n = 0;
    for (const Shot& s : shots)
        if (s.active && s.kind == kind) n++;
    return n;
}

inline int activeEnemies() {
    int n = 0;
    for (const Enemy& e : enemies)
        if (e.active) n++;
    return n;
}

} // namespace playsupport
