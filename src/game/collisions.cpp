// Pixel-exact overlap of two frames, and what a shell hitting a saucer or a bomb, or a bomb
// hitting a building, sets off.
#include "game/collisions.h"

#include <cstdlib>

#include "frame/objects.h"
#include "frame/resources.h"
#include "game/scoring.h"
#include "game/sound.h"
#include "game/world.h"

bool tunnelChanged = false;
bool buildingsChanged = false;

namespace {

void removeShot(Shot& s) {
    s.active = false;
    releaseShot(s.slot);
}

} // namespace

bool spritesOverlap(BITMAP* a, BITMAP* b, int dx, int dy) {
    if (std::abs(dx) > a->w / 2 + b->w / 2) return false;
    if (std::abs(dy) > a->h / 2 + b->h / 2) return false;
    // Column i, row j of a lies over (i + offX, j + offY) of b. Points outside b are empty,
    // so only the part of a that lies over b is read.
    int offX = b->w / 2 - a->w / 2 - dx;
    int offY = b->h / 2 - a->h / 2 - dy;
    int i0 = offX < 0 ? -offX : 0;
    int i1 = a->w < b->w - offX ? a->w : b->w - offX;
    int j0 = offY < 0 ? -offY : 0;
    int j1 = a->h < b->h - offY ? a->h : b->h - offY;
    if (i0 >= i1 || j0 >= j1) return false;
    if (bitmap_color_depth(a) == 8 && bitmap_color_depth(b) == 8) {
        // Colour 0 is transparent; the order of the reads does not change the answer.
        for (int j = j0; j < j1; j++) {
            const unsigned char* rowA = a->line[j];
            const unsigned char* rowB = b->line[j + offY] + offX;
            for (int i = i0; i < i1; i++)
                if (rowA[i] && rowB[i]) return true;
        }
        return false;
    }
    for (int i = i0; i < i1; i++)
        for (int j = j0; j < j1; j++)
            if (getpixel(b, i + offX, j + offY) > 0 && getpixel(a, i, j) > 0) return true;
    return false;
}

void hitTestShellSaucer(int shotSlot, int enemyIndex) {
    Shot& s = shots[shotSlot];
    Enemy& e = enemies[enemyIndex];
    if (!s.active || !shellCanHit(e)) return;
    int dx = static_cast<int>(e.x - s.x);
    int dy = static_cast<int>(e.y - s.y);
    if (!spritesOverlap(FRAME_BITMAP(s.anim.frame), FRAME_BITMAP(e.anim.frame), dx, dy)) return;
    shotsHit += 1;
    updateAccuracy();
    spawnAnim(static_cast<int>(s.x), static_cast<int>(s.y), OBJ_HIT_FLASH, OBJ_HIT_FLASH_COUNT,
              MODE_ONCE, 1);
    removeShot(s);
    e.takeHit();
    playSound(SOUND_HIT, 200, 128, 1000, 0);
}

void hitTestShellBomb(int shotSlot, int otherSlot) {
    // A slot can only meet itself if the occupant turned into a bomb, which never happens;
    // removing one shot twice would put its slot on the free stack twice.
    if (otherSlot == shotSlot) return;
    Shot& s = shots[shotSlot];
    Shot& o = shots[otherSlot];
    if (!s.active || !shellCanHit(o)) return;
    int dx = static_cast<int>(o.x - s.x);
    int dy = static_cast<int>(o.y - s.y);
    if (!spritesOverlap(FRAME_BITMAP(s.anim.frame), FRAME_BITMAP(o.anim.frame), dx, dy)) return;
    shotsHit += 1;
    updateAccuracy();
    spawnAnim(static_cast<int>(s.x), static_cast<int>(s.y), OBJ_HIT_FLASH, OBJ_HIT_FLASH_COUNT,
              MODE_ONCE, 1);
    spawnAnim(static_cast<int>(o.x), static_cast<int>(o.y), OBJ_HIT_FLASH, OBJ_HIT_FLASH_COUNT,
              MODE_ONCE, 2);
    removeShot(s);
    removeShot(o);
    playSound(SOUND_HIT, 200, 128, 1000, 0);
}

void hitTestBuildings(int shotSlot) {
    Shot& s = shots[shotSlot];
    int px = static_cast<int>(s.x);
    int py = static_cast<int>(s.y);
    for (int e = 0; e < 4; e++) {
        int floors = buildingFloors[e];
        if (!(px > buildingX[e] && px < buildingX[e] + BUILDING_WIDTH && floors > 0 &&
              py > BUILDING_BASE_Y - FLOOR_HEIGHT * floors))
            continue;
        removeShot(s);
        buildingsChanged = true;
        for (int k = 0; k < DEBRIS_PER_BURST; k++)
            spawnShot(px, py, (225.0f + 30.0f * k) * DEG_TO_RAD, 3.0f, SHOT_DEBRIS,
                      KIND_FLOOR_DEBRIS + k);
        subtractScore(FLOOR_PENALTY);
        spawnAnim(px, py, OBJ_BUILDING_HIT, OBJ_BUILDING_HIT_COUNT, MODE_ONCE, 1);
        buildingFloors[e] -= 1;
        playSound(SOUND_DEMOLITION, 255, 128, 1000, 0);
        return;
    }
}
