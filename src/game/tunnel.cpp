// Drill bombs boring along the tunnels: steering through broken segments, breaking the first
// intact one, destroying the cannon with the last, and fizzling in a dead cannon's tunnel.
#include "frame/objects.h"
#include "game/collisions.h"
#include "game/sound.h"
#include "game/world.h"

namespace {

// Where a drill bomb in a broken segment turns, relative to the segment's left edge and top
// (inclusive), and which way it turns. The right tunnel mirrors the left.
struct SteeringWindow {
    int leftX0, leftX1;
    int rightX0, rightX1;
    int y0, y1;
    float leftHeading, rightHeading;
};

constexpr SteeringWindow ALONG_ROW{19, 20, 19, 22, 21, 22, 180.0f, 0.0f};
constexpr SteeringWindow STEERING[TUNNEL_SEGMENTS] = {
    ALONG_ROW,
    ALONG_ROW,
    ALONG_ROW,
    ALONG_ROW,
    ALONG_ROW,
    ALONG_ROW,
    {6, 7, 33, 34, 21, 22, 270.0f, 270.0f},
    {27, 29, 10, 13, 39, 40, 255.0f, 285.0f},
    {15, 22, 18, 25, 39, 40, 258.0f, 282.0f},
    {8, 11, 29, 32, 39, 40, 270.0f, 270.0f},
    {10, 11, 29, 30, 0, 1, 270.0f, 270.0f},
};

// hitTestTunnel skips bombs above the highest segment; that needs every window to start at or
// below its segment's top.
constexpr bool windowsStartAtTop() {
    for (const SteeringWindow& w : STEERING)
        if (w.y0 < 0) return false;
    return true;
}
static_assert(windowsStartAtTop());

constexpr int SEGMENT_SIZE = 40;
constexpr int EMPLACEMENT = TUNNEL_SEGMENTS - 1; // the segment under the cannon
constexpr int EMPLACEMENT_HEIGHT = 10;

void removeBomb(Shot& s) {
    s.active = false;
    releaseShot(s.slot);
}

void destroyCannon(Cannon& cannon, bool left) {
    cannon.alive = false;
    for (int k = 0; k < DEBRIS_PER_BURST; k++) {
        float heading = left ? 285.0f + 15.0f * k : 255.0f - 15.0f * k;
        spawnShot(cannon.x, cannon.y, heading * DEG_TO_RAD, 6.0f, SHOT_DEBRIS,
                  KIND_CANNON_DEBRIS + k);
    }
    spawnAnim(cannon.x, cannon.y, OBJ_EXPLOSION, OBJ_EXPLOSION_COUNT, MODE_ONCE, 2);
    playSound(SOUND_BIG_EXPLOSION, 255, 128, 1000, 0);
}

// Tests one tunnel; returns true once the bomb is gone.
bool boreThrough(Shot& s, int px, int py, bool left) {
    Cannon& cannon = left ? leftCannon : rightCannon;
    int& broken = left ? leftTunnelBroken : rightTunnelBroken;
    for (int i = 0; i < TUNNEL_SEGMENTS; i++) {
        int L = left ? tunnelX[i] : 600 - tunnelX[i];
        int T = TUNNEL_TOP_Y + tunnelY[i];
        int H = i == EMPLACEMENT ? EMPLACEMENT_HEIGHT : SEGMENT_SIZE;

        if (!cannon.alive && L <= px && px < L + SEGMENT_SIZE && T < py && py < T + SEGMENT_SIZE) {
            // Nothing left to reach: the bomb bursts harmlessly.
            spawnAnim(px, py, OBJ_HIT_FLASH, OBJ_HIT_FLASH_COUNT, MODE_ONCE, 2);
            removeBomb(s);
            return true;
        }

        if (i < broken) {
            const SteeringWindow& w = STEERING[i];
            int x0 = L + (left ? w.leftX0 : w.rightX0);
            int x1 = L + (left ? w.leftX1 : w.rightX1);
            if (px >= x0 && px <= x1 && py >= T + w.y0 && py <= T + w.y1)
                s.setHeading((left ? w.leftHeading : w.rightHeading) * DEG_TO_RAD);
            continue;
        }

        if (L < px && px < L + SEGMENT_SIZE && T < py && py < T + H) {
            if (i == EMPLACEMENT) destroyCannon(cannon, left);
            for (int k = 0; k < DEBRIS_PER_BURST; k++)
                spawnShot(px, py, (225.0f + 30.0f * k) * DEG_TO_RAD, 3.0f, SHOT_DEBRIS,
                          KIND_TUNNEL_DEBRIS);
            spawnAnim(px, py, OBJ_EXPLOSION, OBJ_EXPLOSION_COUNT, MODE_ONCE, 1);
            if (broken < TUNNEL_SEGMENTS) broken += 1;
            removeBomb(s);
            tunnelChanged = true;
            playSound(SOUND_DEMOLITION, 255, 128, 1000, 0);
            return true;
        }
    }
    return false;
}

} // namespace

void hitTestTunnel(int shotSlot) {
    Shot& s = shots[shotSlot];
    int px = static_cast<int>(s.x);
    int py = static_cast<int>(s.y);
    // Every test of a segment wants the bomb at or below the segment's top (no steering window
    // starts above it), so a bomb still above the highest segment cannot meet either tunnel.
    int highestTop = TUNNEL_TOP_Y + tunnelY[0];
    for (int i = 1; i < TUNNEL_SEGMENTS; i++)
        if (TUNNEL_TOP_Y + tunnelY[i] < highestTop) highestTop = TUNNEL_TOP_Y + tunnelY[i];
    if (py < highestTop) return;
    if (boreThrough(s, px, py, true)) return;
    boreThrough(s, px, py, false);
}
