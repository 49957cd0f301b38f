// A turned picture drawn straight into an 8-bit memory bitmap; see turned_sprite.h.
//
// The cannon barrels follow the mouse, so a frame after a tick turns both of them. Allegro's
// rotation (rotate.c, giftware) pays for every row a call through a pointer, a bank switch and
// an unsigned-index read through the row table, which made the two barrels over a tenth of such
// a frame. This routine is that rotation's own fixed-point arithmetic, step for step, so that
// rounding, the rows and ends it picks, its guards against reading outside the picture and its
// clipping come out the same. What is done differently is only the work around it: no call
// per row, the rows between two corners in one loop, and the pixels of a row eight at a time
// when the picture is small enough for 16-bit offsets into it (the barrel is).

#include "render/turned_sprite.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "render/fast_draw.h"

namespace {

using Byte = unsigned char;

constexpr fixed ONE = 0x10000;
constexpr fixed HALF = 0x8000;

// Sums and products that Allegro lets wrap (a saturated slope added to a corner, say) wrap
// here too instead of being undefined.
inline fixed plus(fixed a, fixed b) {
    return static_cast<fixed>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline fixed minus(fixed a, fixed b) {
    return static_cast<fixed>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
inline fixed times(int a, fixed b) {
    return static_cast<fixed>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// Where the picture's corners land, clockwise from its top left, in target pixels (16.16,
// 0 the top left edge of pixel 0). Sine and cosine come from the C library and are rounded to
// 16.16 away from zero; angles are first brought into half a turn either way.
void turnedCorners(int w, int h, fixed x, fixed y, fixed cx, fixed cy, fixed angle, fixed xs[4],
                   fixed ys[4]) {
    angle &= 0xffffff;
    if (angle >= 0x800000) angle -= 0x1000000;
    const double turn = angle * (AL_PI / static_cast<double>(0x800000));
    const double sine = std::sin(turn), cosine = std::cos(turn);
    const fixed c = static_cast<int>(cosine >= 0 ? cosine * ONE + 0.5 : cosine * ONE - 0.5);
    const fixed s = static_cast<int>(sine >= 0 ? sine * ONE + 0.5 : sine * ONE - 0.5);
    const fixed fw = w << 16, fh = h << 16;
    const fixed left = x - fixmul(cx, c) + fixmul(cy, s);
    const fixed top = y - fixmul(cx, s) - fixmul(cy, c);
    xs[0] = left;
    ys[0] = top;
    xs[1] = left + fixmul(fw, c);
    ys[1] = top + fixmul(fw, s);
    xs[3] = left - fixmul(fh, s);
    ys[3] = top + fixmul(fh, c);
    xs[2] = xs[1] + xs[3] - xs[0];
    ys[2] = ys[1] + ys[3] - ys[0];
}

inline bool outside(fixed v, int size) {
    return static_cast<unsigned>(v >> 16) >= static_cast<unsigned>(size);
}

// Allegro's guard against rounding that would read outside the picture, for one coordinate: a
// row whose first pixel reads outside moves its left end in, one pixel and one step `d` of the
// picture point `s` at a time, until it reads inside; false when the row is skipped. Only that
// coordinate moves along: a row moved in for the picture row keeps its picture column. Kept
// with its quirk: down the picture (ShiftFirst) the test shifts before the unsigned cast.
template <bool ShiftFirst> bool fitStart(fixed& l, fixed r, fixed& s, fixed d, int size) {
    if (!outside(s, size)) return true;
    if ((s < 0 && d <= 0) || (s > 0 && d >= 0)) return false;
    do {
        s = plus(s, d);
        l = plus(l, ONE);
        if (l > r) return false;
    } while (ShiftFirst ? (static_cast<unsigned>(s) >> 16) >= static_cast<unsigned>(size)
                        : outside(s, size));
    return true;
}

// The same for the right end, whose picture point is worked out from the (moved) left end's.
bool fitEnd(fixed l, fixed& r, fixed s, fixed d, int size) {
    fixed end = plus(s, times((r - l) >> 16, d));
    if (!outside(end, size)) return true;
    if (!((end < 0 && d <= 0) || (end > 0 && d >= 0))) return false;
    do {
        r = minus(r, ONE);
        end = minus(end, d);
        if (l > r) return false;
    } while (outside(end, size));
    return true;
}

// Both ends [l, r] of a row (and the picture point sx, sy of its first pixel) moved inwards
// until both read inside, across the picture and then down it; false when the row is skipped.
bool fitRowSlowly(fixed& l, fixed& r, fixed& sx, fixed& sy, fixed dx, fixed dy, int w, int h) {
    return fitStart<false>(l, r, sx, dx, w) && fitEnd(l, r, sx, dx, w) &&
           fitStart<true>(l, r, sy, dy, h) && fitEnd(l, r, sy, dy, h);
}

// Nearly every row reads inside at both ends as it is; only the others take the moves.
inline bool fitRow(fixed& l, fixed& r, fixed& sx, fixed& sy, fixed dx, fixed dy, int w, int h) {
    const int steps = (r - l) >> 16;
    if (!outside(sx, w) && !outside(plus(sx, times(steps, dx)), w) && !outside(sy, h) &&
        !outside(plus(sy, times(steps, dy)), h))
        return true;
    return fitRowSlowly(l, r, sx, sy, dx, dy, w, h);
}

// Pixels l..r of one target row, the first from (sx, sy) of the picture, each next one a step
// of (dx, dy) further; colour 0 is left out. fitRow has put both ends inside the picture, so
// every point between is inside too and no step leaves 0..65535 for either coordinate's
// 16-bit whole part.
inline void drawRow(Byte* row, int l, int r, const Byte* const* pic, fixed sx, fixed sy, fixed dx,
                    fixed dy) {
    for (int x = l; x <= r; x++) {
        const Byte c = pic[sy >> 16][sx >> 16];
        if (c) row[x] = c;
        sx += dx;
        sy += dy;
    }
}

#ifdef __SSE2__
// The same for a picture whose rows lie `pitch` bytes apart and whose pixels all lie within
// 65536 bytes of its first: eight pixels a step, their picture offsets (row * pitch + column)
// worked out side by side in 16 bits, then read and put one by one. The points of pixels 0..3
// and 4..7 of a step are sx + k * dx, the same sums the one-by-one walk makes.
struct Steps {
    __m128i x0, y0; // k * dx and k * dy for k = 0..3
    __m128i x4, y4; // 4 * dx, 4 * dy in every lane
    __m128i x8, y8; // 8 * dx, 8 * dy
    __m128i pitch;  // in every 16-bit lane
};

Steps stepsFor(fixed dx, fixed dy, int pitch) {
    auto lanes = [](fixed d) { return _mm_setr_epi32(0, d, times(2, d), times(3, d)); };
    return {lanes(dx),
            lanes(dy),
            _mm_set1_epi32(times(4, dx)),
            _mm_set1_epi32(times(4, dy)),
            _mm_set1_epi32(times(8, dx)),
            _mm_set1_epi32(times(8, dy)),
            _mm_set1_epi16(static_cast<short>(pitch))};
}

template <int Lane> inline void put(Byte* out, const Byte* pic, __m128i offsets) {
    const Byte c = pic[_mm_extract_epi16(offsets, Lane)];
    if (c) out[Lane] = c;
}

// Pixels 0..n-1 of a step, n from 1 to 8; a full step's constant 8 leaves no branch.
inline void putFirst(Byte* out, const Byte* pic, __m128i offsets, int n) {
    switch (n) {
    case 8:
        put<7>(out, pic, offsets);
        [[fallthrough]];
    case 7:
        put<6>(out, pic, offsets);
        [[fallthrough]];
    case 6:
        put<5>(out, pic, offsets);
        [[fallthrough]];
    case 5:
        put<4>(out, pic, offsets);
        [[fallthrough]];
    case 4:
        put<3>(out, pic, offsets);
        [[fallthrough]];
    case 3:
        put<2>(out, pic, offsets);
        [[fallthrough]];
    case 2:
        put<1>(out, pic, offsets);
        [[fallthrough]];
    default:
        put<0>(out, pic, offsets);
    }
}

// The picture offsets of the eight pixels whose points start at xa (pixels 0..3) and xb (4..7)
// across and ya, yb down. Lanes past a row's end may hold any value; they are never read.
inline __m128i offsetsOf(__m128i xa, __m128i xb, __m128i ya, __m128i yb, __m128i pitch) {
    const __m128i columns = _mm_packs_epi32(_mm_srli_epi32(xa, 16), _mm_srli_epi32(xb, 16));
    const __m128i rows = _mm_packs_epi32(_mm_srli_epi32(ya, 16), _mm_srli_epi32(yb, 16));
    return _mm_add_epi16(_mm_mullo_epi16(rows, pitch), columns);
}

inline void drawRowByEights(Byte* row, int l, int r, const Byte* pic, const Steps& st, fixed sx,
                            fixed sy) {
    __m128i xa = _mm_add_epi32(_mm_set1_epi32(sx), st.x0);
    __m128i ya = _mm_add_epi32(_mm_set1_epi32(sy), st.y0);
    __m128i xb = _mm_add_epi32(xa, st.x4);
    __m128i yb = _mm_add_epi32(ya, st.y4);
    Byte* out = row + l;
    int left = r - l + 1;
    for (; left >= 8; left -= 8, out += 8) {
        putFirst(out, pic, offsetsOf(xa, xb, ya, yb, st.pitch), 8);
        xa = _mm_add_epi32(xa, st.x8);
        xb = _mm_add_epi32(xb, st.x8);
        ya = _mm_add_epi32(ya, st.y8);
        yb = _mm_add_epi32(yb, st.y8);
    }
    if (left > 0) putFirst(out, pic, offsetsOf(xa, xb, ya, yb, st.pitch), left);
}

// The distance between the picture's rows when it is the same for all of them and every pixel
// lies within 65536 bytes of the first; otherwise 0.
int evenPitch(BITMAP* pic) {
    if (pic->w >= 32768 || pic->h >= 32768) return 0;
    const std::ptrdiff_t pitch = pic->h > 1 ? pic->line[1] - pic->line[0] : pic->w;
    if (pitch < pic->w || (pic->h - 1) * pitch + pic->w > 65536) return 0;
    for (int y = 1; y < pic->h; y++)
        if (pic->line[y] != pic->line[0] + y * pitch) return 0;
    return static_cast<int>(pitch);
}
#endif

// The left edge's target x and picture point and the right edge's target x at the centre of
// the next row, and their steps a row down.
struct Edges {
    fixed leftX, leftDx, picX, picDx, picY, picDy, rightX, rightDx;
};

// The parallelogram's corners in the order top, right, bottom, left; in the target (x, y) and
// in the picture (px, py).
enum { TOP, RIGHT, BOTTOM, LEFT };
struct Corners {
    fixed x[4], y[4], px[4], py[4];
};

// The left edge running from corner a to corner b, at the centre of row `row`.
void leftEdge(Edges& e, const Corners& c, int a, int b, int row) {
    const fixed extra = (row << 16) + HALF - c.y[a];
    const fixed fall = c.y[b] - c.y[a];
    e.leftDx = fixdiv(c.x[b] - c.x[a], fall);
    e.leftX = plus(c.x[a], fixmul(extra, e.leftDx));
    e.picDx = fixdiv(c.px[b] - c.px[a], fall);
    e.picX = plus(c.px[a], fixmul(extra, e.picDx));
    e.picDy = fixdiv(c.py[b] - c.py[a], fall);
    e.picY = plus(c.py[a], fixmul(extra, e.picDy));
}

// The right edge, only its target x.
void rightEdge(Edges& e, const Corners& c, int a, int b, int row) {
    const fixed extra = (row << 16) + HALF - c.y[a];
    e.rightDx = fixdiv(c.x[b] - c.x[a], c.y[b] - c.y[a]);
    e.rightX = plus(c.x[a], fixmul(extra, e.rightDx));
}

// What every row of one drawing shares.
struct Rows {
    Byte* const* target;
    const Byte* const* pic;
    fixed clipLeft, clipRight, stepX, stepY;
    int w, h;
#ifdef __SSE2__
    int pitch;
    Steps steps;
#endif
};

// Rows y..end-1, between edges that run straight there. Works on copies, which the pixel
// stores (bytes, that may alias anything) cannot force to be read again.
inline void drawRows(int y, int end, Edges& edges, const Rows& rows) {
    Edges e = edges;
    const Rows k = rows;
    for (; y < end; y++) {
        // The first and last pixel whose centres are inside, cut to the clipping rectangle,
        // and the picture point of the first.
        fixed l = plus(e.leftX, HALF) & ~0xffff;
        if (l < k.clipLeft) l = k.clipLeft;
        fixed sx = plus(e.picX, fixmul(minus(plus(l, 0x7fff), e.leftX), k.stepX));
        fixed sy = plus(e.picY, fixmul(minus(plus(l, 0x7fff), e.leftX), k.stepY));
        fixed r = minus(e.rightX, HALF) & ~0xffff;
        if (r > k.clipRight) r = k.clipRight;

        if (l <= r && fitRow(l, r, sx, sy, k.stepX, k.stepY, k.w, k.h)) {
#ifdef __SSE2__
            if (k.pitch)
                drawRowByEights(k.target[y], l >> 16, r >> 16, k.pic[0], k.steps, sx, sy);
            else
#endif
                drawRow(k.target[y], l >> 16, r >> 16, k.pic, sx, sy, k.stepX, k.stepY);
        }

        e.leftX = plus(e.leftX, e.leftDx);
        e.picX = plus(e.picX, e.picDx);
        e.picY = plus(e.picY, e.picDy);
        e.rightX = plus(e.rightX, e.rightDx);
    }
    edges = e;
}

// The picture mapped onto the parallelogram xs, ys: a target pixel is drawn when its centre
// lies inside, from the picture pixel that covers it. Rows go from the top corner down, each
// between the left and the right edge, which bend at the side corners.
void mapParallelogram(BITMAP* target, BITMAP* pic, const fixed xs[4], const fixed ys[4]) {
    int topIndex = 0;
    if (ys[1] < ys[0]) topIndex = 1;
    if (ys[2] < ys[topIndex]) topIndex = 2;
    if (ys[3] < ys[topIndex]) topIndex = 3;
    const int next = (topIndex + 1) & 3, previous = (topIndex - 1) & 3;
    const int turn = static_cast<double>(xs[next] - xs[topIndex]) *
                                 static_cast<double>(ys[previous] - ys[topIndex]) >
                             static_cast<double>(xs[previous] - xs[topIndex]) *
                                 static_cast<double>(ys[next] - ys[topIndex])
                         ? 1
                         : -1;

    const int w = pic->w, h = pic->h;
    Corners c;
    for (int i = 0, index = topIndex; i < 4; i++, index = (index + turn) & 3) {
        c.x[i] = xs[index];
        c.y[i] = ys[index];
        c.py[i] = index < 2 ? 0 : (h << 16) - 1;
        c.px[i] = index == 0 || index == 3 ? 0 : (w << 16) - 1;
    }

    const fixed clipLeft = target->cl << 16;
    const fixed clipRight = (target->cr << 16) - 1;
    if (c.x[LEFT] > clipRight && c.x[TOP] > clipRight && c.x[BOTTOM] > clipRight) return;
    if (c.x[RIGHT] < clipLeft && c.x[TOP] < clipLeft && c.x[BOTTOM] < clipLeft) return;

    int clipBottom = plus(c.y[BOTTOM], HALF) >> 16;
    if (clipBottom > target->cb) clipBottom = target->cb;
    int y = plus(c.y[TOP], HALF) >> 16;
    if (y < target->ct) y = target->ct;
    if (y >= clipBottom) return;

    // Both edges start at the top corner, at the centre of row y.
    Edges e;
    leftEdge(e, c, TOP, LEFT, y);
    rightEdge(e, c, TOP, RIGHT, y);
    int leftEnd = plus(c.y[LEFT], HALF) >> 16;
    if (leftEnd > clipBottom) leftEnd = clipBottom;
    int rightEnd = plus(c.y[RIGHT], HALF) >> 16;

    // The picture step for one target pixel to the right, in doubles since it adds up along
    // the row.
    const fixed stepX = static_cast<fixed>((ys[3] - ys[0]) * 65536.0 * (65536.0 * w) /
                                           ((xs[1] - xs[0]) * static_cast<double>(ys[3] - ys[0]) -
                                            (xs[3] - xs[0]) * static_cast<double>(ys[1] - ys[0])));
    const fixed stepY = static_cast<fixed>((ys[1] - ys[0]) * 65536.0 * (65536.0 * h) /
                                           ((xs[3] - xs[0]) * static_cast<double>(ys[1] - ys[0]) -
                                            (xs[1] - xs[0]) * static_cast<double>(ys[3] - ys[0])));

    Rows rows{target->line,   pic->line, clipLeft, clipRight, stepX, stepY, w, h,
#ifdef __SSE2__
              evenPitch(pic), {}
#endif
    };
#ifdef __SSE2__
    rows.steps = stepsFor(stepX, stepY, rows.pitch);
#endif
    // Every row from y down to the bottom (as cut), the edges bending once each at the rows of
    // their corners. A bent edge runs on to the bottom, so each end is passed at most once.
    while (y < clipBottom) {
        if (y >= leftEnd) {
            leftEdge(e, c, LEFT, BOTTOM, y);
            leftEnd = clipBottom; // the bottom corner's row, as cut
        }
        if (y >= rightEnd) {
            rightEdge(e, c, RIGHT, BOTTOM, y);
            rightEnd = clipBottom;
        }
        const int end = std::min(leftEnd, rightEnd);
        drawRows(y, end, e, rows);
        y = end;
    }
}

} // namespace

void drawTurned(BITMAP* target, BITMAP* pic, int x, int y, int cx, int cy, fixed angle) {
    if (!plainBitmap(target) || !plainBitmap(pic) || !target->clip) {
        pivot_sprite(target, pic, x, y, cx, cy, angle);
        return;
    }
    fixed xs[4], ys[4];
    turnedCorners(pic->w, pic->h, x << 16, y << 16, cx << 16, cy << 16, angle, xs, ys);
    mapParallelogram(target, pic, xs, ys);
}
