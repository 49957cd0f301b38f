#include "game/cannons.h"

#include <allegro.h>

#include <cmath>
#include <cstdlib>

#include "game/portable_math.h"
#include "game/scoring.h"
#include "game/sound.h"
#include "game/world.h"

namespace {

// Single precision, as the barrels have always cooled.
constexpr float COOLING_HOT = 0.072f;
constexpr float COOLING_COLD = 0.09f;
constexpr int PAN_LEFT = 10;
constexpr int PAN_RIGHT = 245;

void aim(Cannon& c, int mouseX, int mouseY) {
    c.d_x = static_cast<float>(std::abs(mouseX - c.x));
    c.d_y = static_cast<float>(std::abs(mouseY - c.y));
    if (c.d_x != 0)
        c.deg = static_cast<float>(portableAtan(c.d_y / c.d_x) * RAD_TO_DEG);
    else
        c.deg = 90;
    if (c.cooldown > 0) --c.cooldown;
}

void cool(Cannon& c) {
    if (!c.alive) return;
    c.heat -= c.heat > COOLING_THRESHOLD ? COOLING_HOT : COOLING_COLD;
    if (c.heat < 0) c.heat = 0;
}

} // namespace

void updateAiming(int mouseX, int mouseY) {
    aim(leftCannon, mouseX, mouseY);
    aim(rightCannon, mouseX, mouseY);
    if (!leftCannon.alive && !rightCannon.alive) gameOver = true;
}

void fireCannon(int side) {
    const bool left = side == CANNON_LEFT;
    Cannon& c = left ? leftCannon : rightCannon;
    const float heading = left ? (360 - c.deg) * DEG_TO_RAD : (180 + c.deg) * DEG_TO_RAD;

    // Every press restarts the cooldown, even one that fires nothing.
    c.cooldown = FIRE_COOLDOWN;
    if (!c.alive || !(c.heat < HEAT_FIRE_LIMIT)) return;

    shotsFired += 1;
    updateAccuracy();
    playSound(SOUND_FIRE, 255, left ? PAN_LEFT : PAN_RIGHT, 1000, 0);
    c.heat += HEAT_PER_SHOT;
    if (c.heat > HEAT_MAX) c.heat = HEAT_MAX;
    spawnShot(c.x, c.y, heading, SHELL_SPEED, SHOT_SHELL, KIND_SHELL);
}

void coolCannons() {
    cool(leftCannon);
    cool(rightCannon);
}
