// Allegro 4.4's pivot_sprite (rotate.c, giftware) for 8-bit memory bitmaps, step for step, with
// fixed arithmetic; see portable_pivot.h.
#include "render/portable_pivot.h"

#include <cstdint>

#include "game/portable_math.h"

namespace {

constexpr fixed ONE = 0x10000;

// Allegro's fixmul where it multiplies in 64 bits: the product's 16.16 part, saturated.
fixed mul(fixed a, fixed b) {
    const int64_t p = int64_t{a} * b;
    if (p > 0x7FFFFFFF0000LL) return 0x7FFFFFFF;
    if (p < -0x7FFFFFFF0000LL) return INT32_MIN;
    return static_cast<fixed>(p >> 16);
}

// Allegro's C sums 16.16 numbers as plain ints, which wrap where a saturated slope (a level
// edge) meets an offset: the same sums, taken in 64 bits and wrapped by definition.
fixed wrap(int64_t v) {
    return static_cast<fixed>(static_cast<uint32_t>(v));
}

// Allegro's ftofix and fixdiv: doubles, rounded half away from zero.
fixed toFixed(double v) {
    if (v > 32767.0) return 0x7FFFFFFF;
    if (v < -32767.0) return -0x7FFFFFFF;
    return static_cast<fixed>(v * 65536.0 + (v < 0 ? -0.5 : 0.5));
}
fixed div(fixed a, fixed b) {
    if (b == 0) return a < 0 ? -0x7FFFFFFF : 0x7FFFFFFF;
    return toFixed((a / 65536.0) / (b / 65536.0));
}

fixed roundedUnit(double v) {
    return static_cast<fixed>(v >= 0 ? v * ONE + 0.5 : v * ONE - 0.5);
}

// Where the picture's corners land, clockwise from its top left, in target pixels (16.16).
void corners(const BITMAP* pic, fixed x, fixed y, fixed cx, fixed cy, fixed angle, fixed xs[4],
             fixed ys[4]) {
    angle &= 0xffffff;
    if (angle >= 0x800000) angle -= 0x1000000;
    const double turn = angle * (AL_PI / static_cast<double>(0x800000));
    const fixed c = roundedUnit(portableCos(turn)), s = roundedUnit(portableSin(turn));
    const fixed w = pic->w << 16, h = pic->h << 16;
    xs[0] = x - mul(cx, c) + mul(cy, s);
    ys[0] = y - mul(cx, s) - mul(cy, c);
    xs[1] = xs[0] + mul(w, c);
    ys[1] = ys[0] + mul(w, s);
    xs[3] = xs[0] - mul(h, s);
    ys[3] = ys[0] + mul(h, c);
    xs[2] = xs[1] + xs[3] - xs[0];
    ys[2] = ys[1] + ys[3] - ys[0];
}

bool outside(fixed v, int size) {
    return static_cast<unsigned>(v >> 16) >= static_cast<unsigned>(size);
}

// One edge of the parallelogram as the rows go down it: the target column of its point on
// the current row and the picture point there, and their steps a row.
struct Edge {
    fixed bmpX, sprX, sprY, dBmpX, dSprX, dSprY;
};
// The edge from corner i to corner j, its point on the row whose centre is `centreY`.
Edge edge(const fixed bx[4], const fixed by[4], const fixed sx[4], const fixed sy[4], int i, int j,
          fixed centreY) {
    Edge e;
    const fixed gap = centreY - by[i];
    e.dBmpX = div(bx[j] - bx[i], by[j] - by[i]);
    e.bmpX = wrap(int64_t{bx[i]} + mul(gap, e.dBmpX));
    e.dSprX = div(sx[j] - sx[i], by[j] - by[i]);
    e.sprX = wrap(int64_t{sx[i]} + mul(gap, e.dSprX));
    e.dSprY = div(sy[j] - sy[i], by[j] - by[i]);
    e.sprY = wrap(int64_t{sy[i]} + mul(gap, e.dSprY));
    return e;
}

// Allegro's guards against rounding that would read outside the picture, for one coordinate of
// the row l..r whose first pixel reads picture point `p` and each next one a step `d` on: the
// left end moves in while it reads outside, then the right end; false when the row is skipped.
// Kept with their quirk: down the picture (shiftFirst) the left test casts before it shifts.
bool fit(fixed& l, fixed& r, fixed& p, fixed d, int size, bool shiftFirst) {
    if (outside(p, size)) {
        if ((p < 0 && d <= 0) || (p > 0 && d >= 0)) return false;
        do {
            p += d;
            l += ONE;
            if (l > r) return false;
        } while (shiftFirst ? (static_cast<unsigned>(p) >> 16) >= static_cast<unsigned>(size)
                            : outside(p, size));
    }
    fixed end = p + ((r - l) >> 16) * d;
    if (!outside(end, size)) return true;
    if (!((end < 0 && d <= 0) || (end > 0 && d >= 0))) return false;
    do {
        r -= ONE;
        end -= d;
        if (l > r) return false;
    } while (outside(end, size));
    return true;
}

} // namespace

void portablePivotSprite(BITMAP* target, BITMAP* pic, int x, int y, int cx, int cy, fixed angle) {
    fixed xs[4], ys[4];
    corners(pic, x << 16, y << 16, cx << 16, cy << 16, angle, xs, ys);

    int top = 0;
    for (int i = 1; i < 4; i++)
        if (ys[i] < ys[top]) top = i;
    const int step = static_cast<double>(xs[(top + 1) & 3] - xs[top]) *
                                 static_cast<double>(ys[(top - 1) & 3] - ys[top]) >
                             static_cast<double>(xs[(top - 1) & 3] - xs[top]) *
                                 static_cast<double>(ys[(top + 1) & 3] - ys[top])
                         ? 1
                         : -1;
    // Corners top, right, bottom, left: in the target and in the picture.
    fixed bx[4], by[4], sx[4], sy[4];
    for (int i = 0, k = top; i < 4; i++, k = (k + step) & 3) {
        bx[i] = xs[k];
        by[i] = ys[k];
        sy[i] = k < 2 ? 0 : (pic->h << 16) - 1;
        sx[i] = k == 0 || k == 3 ? 0 : (pic->w << 16) - 1;
    }
    enum { TOP, RIGHT, BOTTOM, LEFT };

    const fixed clipLeft = target->clip ? target->cl << 16 : 0;
    const fixed clipRight = (target->clip ? target->cr << 16 : target->w << 16) - 1;
    if (bx[LEFT] > clipRight && bx[TOP] > clipRight && bx[BOTTOM] > clipRight) return;
    if (bx[RIGHT] < clipLeft && bx[TOP] < clipLeft && bx[BOTTOM] < clipLeft) return;
    int bottomRow = (by[BOTTOM] + 0x8000) >> 16;
    if (target->clip && bottomRow > target->cb) bottomRow = target->cb;
    int row = (by[TOP] + 0x8000) >> 16;
    if (target->clip && row < target->ct) row = target->ct;
    if (row >= bottomRow) return;

    Edge left = edge(bx, by, sx, sy, TOP, LEFT, (row << 16) + 0x8000);
    int leftEnd = (by[LEFT] + 0x8000) >> 16;
    if (leftEnd > bottomRow) leftEnd = bottomRow;
    Edge right = edge(bx, by, sx, sy, TOP, RIGHT, (row << 16) + 0x8000);
    int rightEnd = (by[RIGHT] + 0x8000) >> 16;

    // The picture step for one target pixel to the right, in doubles since it adds up along
    // the row.
    const fixed dx = static_cast<fixed>((ys[3] - ys[0]) * 65536.0 * (65536.0 * pic->w) /
                                        ((xs[1] - xs[0]) * static_cast<double>(ys[3] - ys[0]) -
                                         (xs[3] - xs[0]) * static_cast<double>(ys[1] - ys[0])));
    const fixed dy = static_cast<fixed>((ys[1] - ys[0]) * 65536.0 * (65536.0 * pic->h) /
                                        ((xs[3] - xs[0]) * static_cast<double>(ys[1] - ys[0]) -
                                         (xs[1] - xs[0]) * static_cast<double>(ys[3] - ys[0])));

    for (;; row++) {
        if (row >= leftEnd) {
            if (row >= bottomRow) break;
            left = edge(bx, by, sx, sy, LEFT, BOTTOM, (row << 16) + 0x8000);
            leftEnd = (by[BOTTOM] + 0x8000) >> 16;
            if (leftEnd > bottomRow) leftEnd = bottomRow;
        }
        if (row >= rightEnd) {
            right = edge(bx, by, sx, sy, RIGHT, BOTTOM, (row << 16) + 0x8000);
            rightEnd = bottomRow;
        }
        fixed l = (left.bmpX + 0x8000) & ~0xffff;
        if (l < clipLeft) l = clipLeft;
        const fixed along = wrap(int64_t{l} + 0x7fff - left.bmpX);
        fixed px = wrap(int64_t{left.sprX} + mul(along, dx));
        fixed py = wrap(int64_t{left.sprY} + mul(along, dy));
        fixed r = (right.bmpX - 0x8000) & ~0xffff;
        if (r > clipRight) r = clipRight;
        if (l <= r && fit(l, r, px, dx, pic->w, false) && fit(l, r, py, dy, pic->h, true)) {
            unsigned char* line = target->line[row];
            for (int col = l >> 16; col <= r >> 16; col++) {
                const unsigned char c = pic->line[py >> 16][px >> 16];
                if (c) line[col] = c;
                px += dx;
                py += dy;
            }
        }
        left.bmpX = wrap(int64_t{left.bmpX} + left.dBmpX);
        left.sprX = wrap(int64_t{left.sprX} + left.dSprX);
        left.sprY = wrap(int64_t{left.sprY} + left.dSprY);
        right.bmpX = wrap(int64_t{right.bmpX} + right.dBmpX);
    }
}
