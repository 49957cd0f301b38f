// A shell's hit on a saucer: damage, and at zero hit points the points, debris, explosion and
// sound of its destruction.
#include "frame/objects.h"
#include "game/scoring.h"
#include "game/sound.h"
#include "game/world.h"

namespace {

struct Destruction {
    int firstDebrisKind;
    int sound;
};

constexpr Destruction BY_SIZE[3] = {
    {KIND_SMALL_SAUCER_DEBRIS, SOUND_SMALL_EXPLOSION},
    {KIND_MEDIUM_SAUCER_DEBRIS, SOUND_MEDIUM_EXPLOSION},
    {KIND_BIG_SAUCER_DEBRIS, SOUND_BIG_EXPLOSION},
};

} // namespace

void Enemy::takeHit() {
    hitPoints -= 1;
    if (hitPoints > 0) return;

    const Destruction& d = BY_SIZE[size];
    addScore(SAUCER_POINTS[size] * difficulty);
    switch (size) {
    case SAUCER_SMALL:
        SOS -= 1;
        STK -= 1;
        break;
    case SAUCER_MEDIUM:
        MOS -= 1;
        MTK -= 1;
        break;
    default:
        BOS -= 1;
        BTK -= 1;
        break;
    }
    int cx = static_cast<int>(x);
    int cy = static_cast<int>(y);
    // The pieces fly on in the saucer's direction of travel, fanning upward.
    for (int k = 0; k < DEBRIS_PER_BURST; k++) {
        float heading = dirX >= 0 ? 300.0f + 10.0f * k : 240.0f - 10.0f * k;
        spawnShot(cx, cy, heading * DEG_TO_RAD, static_cast<float>(speed), SHOT_DEBRIS,
                  d.firstDebrisKind + k);
    }
    playSound(d.sound, 255, 128, 1000, 0);
    // Faster saucers burst faster.
    spawnAnim(cx, cy, OBJ_EXPLOSION, OBJ_EXPLOSION_COUNT, MODE_ONCE, 4 - speed / 2);
    active = false;
    releaseEnemy(slot);
}
