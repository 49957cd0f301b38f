// The cannons on the game screen.
#include "render/cannon_draw.h"

#include <algorithm>
#include <cmath>

#include "frame/objects.h"
#include "frame/resources.h"
#include "game/world.h"
#include "render/fast_draw.h"
#include "render/turned_sprite.h"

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

Box cannonPartBox(Side side, const CannonLook& look) {
    if (!look.alive) return {};
    const Cannon& c = cannon(side);
    BITMAP* barrel = FRAME_BITMAP(OBJ_BARREL);
    const double turn = fixtof(look.angle) * M_PI / 128.0;
    double sn, cs;
    ::sincos(turn, &sn, &cs); // as the barrel's own drawing does: one call for both
    // Starting from the pivot keeps the bounds around it while the four turned corners widen them.
    double x0 = c.x, y0 = c.y, x1 = c.x, y1 = c.y;
    for (int corner = 0; corner < 4; corner++) {
        // Bit 0 of the corner number picks the right edge, bit 1 the bottom one.
        const double dx = (corner & 1 ? barrel->w : 0) - BARREL_PIVOT_X;
        const double dy = (corner & 2 ? barrel->h : 0) - BARREL_PIVOT_Y;
        const double x = c.x + dx * cs - dy * sn, y = c.y + dx * sn + dy * cs;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    // The far edges are exclusive, hence 2 there for one spare pixel: 10.2 becomes 13, so pixel 12
    // is the last.
    Box b{static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1,
          static_cast<int>(std::ceil(x1)) + 2, static_cast<int>(std::ceil(y1)) + 2};
    BITMAP* body = FRAME_BITMAP(OBJ_CANNON_BODY);
    // These offsets must match drawBody, or erasing would miss part of the body. The flipped copy
    // has the same size.
    const Box bodyBox = side == Side::Left ? boxAt(c.x - 25, c.y - 15, body->w, body->h)
                                           : boxAt(c.x - 14, c.y - 15, body->w, body->h);
    const Box whole = cannonBox(side);
    // Joins barrel and body, then cuts to the cannon's box, which also keeps the result on the
    // screen as DirtyTiles requires.
    return {std::max(std::min(b.x0, bodyBox.x0), whole.x0),
            std::max(std::min(b.y0, bodyBox.y0), whole.y0),
            std::min(std::max(b.x1, bodyBox.x1), whole.x1),
            std::min(std::max(b.y1, bodyBox.y1), whole.y1)};
}

void drawBarrel(Side side) {
    const Cannon& c = cannon(side);
    if (!c.alive) return;
    drawTurned(backbuffer, FRAME_BITMAP(OBJ_BARREL), c.x, c.y, BARREL_PIVOT_X, BARREL_PIVOT_Y,
               cannonLook(side).angle);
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
