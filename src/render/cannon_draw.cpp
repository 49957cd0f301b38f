// The cannons on the game screen.
#include "render/cannon_draw.h"

#include <algorithm>

#include "frame/objects.h"
#include "frame/resources.h"
#include "game/world.h"
#include "render/fast_draw.h"
#include "render/portable_pivot.h"

namespace {

constexpr int BOX_W = 110;
constexpr int BOX_H = 50;
// The pivot is the point of the barrel picture that lands on the cannon's x, y: its left edge,
// three pixels down.
constexpr int BARREL_PIVOT_X = 0;
constexpr int BARREL_PIVOT_Y = 3;

// The right cannon's body, turned round once at start-up instead of in every frame.
BITMAP* flippedBody = nullptr;

const Cannon& cannon(Side side) {
    return side == Side::Left ? leftCannon : rightCannon;
}

} // namespace

// Binary angles: 256 to the full turn, clockwise on screen; the barrel picture points right.
CannonLook cannonLook(Side side) {
    // Subtracting from 256 makes a growing deg raise the barrel: 45 gives 256 - 32 = 224, up and
    // to the right.
    if (side == Side::Left)
        return {leftCannon.alive, ftofix(256.0f - leftCannon.deg * 128.0f / 180.0f)};
    // Adding 128 points the barrel left first: 45 gives 32 + 128 = 160, up and to the left.
    return {rightCannon.alive, ftofix(rightCannon.deg * 128.0f / 180.0f + 128.0f)};
}

Box cannonBox(Side side) {
    const Cannon& c = cannon(side);
    // The right box would end at 540 + 110 = 650, so the screen cut leaves it 100 pixels wide.
    return screenPart(side == Side::Left ? 0 : 540, c.y - 40, BOX_W, BOX_H);
}

// The barrel turns about its pivot from level (0 degrees) to straight up (90), towards the
// middle: its length one way and its thickness either side of the pivot's row the other.
Box barrelBox(Side side) {
    const Cannon& c = cannon(side);
    BITMAP* barrel = FRAME_BITMAP(OBJ_BARREL);
    const int length = barrel->w + 1;
    const int thickness = std::max(BARREL_PIVOT_Y, barrel->h - BARREL_PIVOT_Y) + 1;
    const int x0 = side == Side::Left ? c.x - thickness : c.x - length;
    const int x1 = side == Side::Left ? c.x + length : c.x + thickness;
    return onScreen({x0, c.y - length, x1, c.y + thickness});
}

void drawBarrel(Side side) {
    const Cannon& c = cannon(side);
    if (!c.alive) return;
    portablePivotSprite(backbuffer, FRAME_BITMAP(OBJ_BARREL), c.x, c.y, BARREL_PIVOT_X,
                        BARREL_PIVOT_Y, cannonLook(side).angle);
}

void drawBody(Side side) {
    const Cannon& c = cannon(side);
    if (!c.alive) return;
    if (side == Side::Left)
        drawMasked(backbuffer, FRAME_BITMAP(OBJ_CANNON_BODY), c.x - 25, c.y - 15);
    else
        drawMasked(backbuffer, flippedBody, c.x - 14, c.y - 15);
}

// Must run before the right body is drawn; later calls return at once.
void prepareCannonPictures() {
    if (flippedBody) return;
    BITMAP* body = FRAME_BITMAP(OBJ_CANNON_BODY);
    flippedBody = create_bitmap_ex(8, body->w, body->h);
    // A new bitmap's contents are undefined and the flip skips transparent pixels, so colour 0
    // must be laid down first.
    clear_to_color(flippedBody, 0);
    draw_sprite_h_flip(flippedBody, body, 0, 0);
}
