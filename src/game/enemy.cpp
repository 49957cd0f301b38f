// Saucer flight: launch set-up, the wandering course held in the sky band, bombing the
// buildings passed over, and leaving the screen.
#include <allegro.h>

#include "frame/objects.h"
#include "frame/resources.h"
#include "game/anim_step.h"
#include "game/portable_math.h"
#include "game/random.h"
#include "game/saucer.h"
#include "game/world.h"

namespace {

struct SizeInfo {
    int hitPoints;
    int bombs;
    int baseSpeed;
    int firstFrame;
    int frameCount;
    int delay;
};

constexpr SizeInfo SIZES[3] = {
    {1, 1, 3, OBJ_SAUCER_SMALL, OBJ_SAUCER_SMALL_COUNT, 0},
    {2, 3, 2, OBJ_SAUCER_MEDIUM, OBJ_SAUCER_MEDIUM_COUNT, 2},
    {3, 5, 1, OBJ_SAUCER_BIG, OBJ_SAUCER_BIG_COUNT, 4},
};

int& inFlightCounter(int size) {
    switch (size) {
    case SAUCER_SMALL:
        return SOS;
    case SAUCER_MEDIUM:
        return MOS;
    default:
        return BOS;
    }
}

bool outsideBand(float y) {
    return y <= SAUCER_BAND_TOP || y >= SAUCER_BAND_BOTTOM;
}

} // namespace

void Enemy::start(int startX, int startY, float angle, int newSize, int newSlot) {
    slot = newSlot;
    x = static_cast<float>(startX);
    y = static_cast<float>(startY);
    dirX = portableCosf(angle * DEG_TO_RAD);
    dirY = portableSinf(angle * DEG_TO_RAD);
    size = newSize;
    const SizeInfo& info = SIZES[size];
    hitPoints = info.hitPoints;
    bombs = info.bombs;
    // Small and big saucers spin in their direction of flight; the medium one rocks.
    int mode = MODE_PING_PONG;
    if (size != SAUCER_MEDIUM) mode = dirX >= 0 ? MODE_LOOP : MODE_LOOP_BACKWARD;
    anim.start(info.firstFrame, info.frameCount, mode, info.delay, -1);
    inFlightCounter(size) += 1;
    speed = info.baseSpeed * 2;
    for (bool& b : bombedBuilding)
        b = false;
    turnCountdown = SAUCER_TURN_INTERVAL;
    active = true;
}

void Enemy::update() {
    if (!active) return;

    turnCountdown -= 1;
    if (turnCountdown == 0) {
        // arccos loses the sign of dirY, so the candidates always start from the lower half.
        float base = portableAcosf(dirX);
        float side = randomBelow(2) == 0 ? 1.0f : -1.0f;
        for (int i = 0; i < 9; i++)
            turnAngles[i] = base + side * static_cast<float>(i) * SAUCER_TURN_STEP;
        float heading = turnAngles[randomBelow(9)];
        if (outsideBand(y)) heading = (dirX > 0 ? 5.0f : 185.0f) * DEG_TO_RAD;
        dirX = portableCosf(heading);
        dirY = portableSinf(heading);
        turnCountdown = SAUCER_TURN_INTERVAL;
    }

    x += speed * dirX;
    y += speed * dirY;
    if (outsideBand(y)) turnCountdown = 1; // forced course change on the next tick

    for (int i = 0; i < 4 && bombs > 0; i++) {
        if (!(buildingX[i] + 19 < x && x <= buildingX[i] + 21) || bombedBuilding[i]) continue;
        int bx = static_cast<int>(x);
        int by = static_cast<int>(y);
        if (buildingFloors[i] > 0) {
            spawnShot(bx, by, 90.0f * DEG_TO_RAD, 0.8f, SHOT_BOMB, KIND_BOMB);
        } else if ((i == 1 && leftTunnelBroken < 11) || (i == 2 && rightTunnelBroken < 11)) {
            spawnShot(bx, by, 90.0f * DEG_TO_RAD, 1.0f, SHOT_BOMB, KIND_DRILL_BOMB);
        }
        // Over a flattened outer building or a finished tunnel the bomb is used up for nothing.
        bombs -= 1;
        bombedBuilding[i] = true;
    }

    BITMAP* picture = FRAME_BITMAP(stepAnimation(anim));
    int hw = picture->w / 2;
    int hh = picture->h / 2;
    if (x + hw <= -10 || x - hw >= 649 || y + hh <= -10 || y - hh >= 489) {
        // Escaped, not destroyed: the to-kill counter stays, so it is launched again later.
        active = false;
        inFlightCounter(size) -= 1;
        releaseEnemy(slot);
    }
}
