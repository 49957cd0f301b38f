// One tick of a shot's flight: falling, moving, its collision tests, its animation, leaving
// the screen and the trails of falling debris.
#include <allegro.h>

#include "frame/objects.h"
#include "frame/startup.h"
#include "game/collisions.h"
#include "game/world.h"
#include "screens/menu.h"

// A hit removes this shot and may hand its slot straight to the first piece of debris; the
// rest of the update then carries on with that new occupant, as the pool dictates.
void Shot::update() {
    if (!active) return;

    if (type == SHOT_DEBRIS) dirY += GRAVITY;
    if (kind == KIND_BOMB) dirY += GRAVITY;
    if (type == SHOT_SHELL && jokeMode) dirY += GRAVITY;
    if (dirY >= MAX_FALL) dirY = MAX_FALL;

    x += dirX * speed;
    y += dirY * speed;

    if (type != SHOT_DEBRIS) {
        switch (kind) {
        case KIND_SHELL:
            for (int i = 0; i < ENEMY_POOL_SIZE; i++)
                hitTestShellSaucer(slot, i);
            // Only bombs can be hit; testing the slot here saves a call per slot and tests
            // exactly the same pairs in the same order.
            for (int j = 0; j < SHOT_POOL_SIZE && active; j++)
                if (shots[j].active && shots[j].kind >= 1 && shots[j].kind <= 3)
                    hitTestShellBomb(slot, j);
            if (jokeMode && active) hitTestBuildings(slot);
            break;
        case KIND_BOMB:
            hitTestBuildings(slot);
            break;
        case KIND_DRILL_BOMB:
            hitTestTunnel(slot);
            break;
        default:
            break;
        }
    }

    BITMAP* picture = FRAME_BITMAP(anim.step());
    int hw = picture->w / 2;
    int hh = picture->h / 2;
    if (active && (x + hw <= 0 || x - hw >= 639 || y + hh <= 0 || y - hh >= 479)) {
        active = false;
        releaseShot(slot);
    }

    if (active && kind >= 4 && kind <= 24) {
        int px = static_cast<int>(x);
        int py = static_cast<int>(y);
        if (randomBelow(4) == 0) spawnAnim(px, py, OBJ_TRAIL, OBJ_TRAIL_COUNT, MODE_ONCE, 2);
        if (randomBelow(10) == 0)
            spawnAnim(px, py, OBJ_TRAIL_RARE, OBJ_TRAIL_RARE_COUNT, MODE_ONCE, 5);
    }
}
