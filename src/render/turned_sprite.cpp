// A turned picture drawn straight into an 8-bit memory bitmap; see turned_sprite.h.
//
// The cannon barrels follow the mouse, so a frame after a tick turns both of them. Allegro's
// rotation (rotate.c, giftware) pays for every row a call through a pointer, a bank switch and
// an unsigned-index read through the row table, which made the two barrels over a tenth of such
// a frame. This routine is that rotation's own fixed-point arithmetic, step for step, so that
// rounding, the rows and ends it picks, its guards against reading outside the picture and its
// clipping come out the same. What is done differently is only the work around it: no call
// per row, and for a picture small enough for 16-bit offsets into it (the barrel is) the rows
// worked out four side by side and the pixels of a row four at a time.

#include "render/turned_sprite.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>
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

// fixmul(a, t) for a cosine or sine t, -65536..65536: the product of any other a than INT_MIN
// stays within fixmul's bounds (0x7fff'ffff * 65536 = 0x7fff'ffff'0000), so it is the plain
// product's 16.16 part.
inline fixed turned(fixed a, fixed t) {
    if (a == INT_MIN) return fixmul(a, t);
    return static_cast<fixed>(int64_t{a} * t >> 16);
}

// Where the picture's corners land, clockwise from its top left, in target pixels (16.16,
// 0 the top left edge of pixel 0). Sine and cosine come from the C library and are rounded to
// 16.16 away from zero; angles are first brought into half a turn either way.
void turnedCorners(int w, int h, fixed x, fixed y, fixed cx, fixed cy, fixed angle, fixed xs[4],
                   fixed ys[4]) {
    angle &= 0xffffff;
    if (angle >= 0x800000) angle -= 0x1000000;
    const double turn = angle * (AL_PI / static_cast<double>(0x800000));
    // glibc works sincos out with the very code of sin and cos, one range reduction for both.
    double sine, cosine;
    ::sincos(turn, &sine, &cosine);
    const fixed c = static_cast<int>(cosine * ONE + std::copysign(0.5, cosine));
    const fixed s = static_cast<int>(sine * ONE + std::copysign(0.5, sine));
    const fixed fw = w << 16, fh = h << 16;
    const fixed left = x - turned(cx, c) + turned(cy, s);
    const fixed top = y - turned(cx, s) - turned(cy, c);
    xs[0] = left;
    ys[0] = top;
    xs[1] = left + turned(fw, c);
    ys[1] = top + turned(fw, s);
    xs[3] = left - turned(fh, s);
    ys[3] = top + turned(fh, c);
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
// 65536 bytes of its first: four pixels a step, their picture offsets (row * pitch + column)
// worked out side by side, then read and put one by one. The points of pixels 0..3 of a step
// are sx + k * dx, the same sums the one-by-one walk makes.
struct Steps {
    __m128i x0, y0;       // k * dx and k * dy for k = 0..3
    __m128i x4, y4;       // 4 * dx, 4 * dy in every lane
    __m128i across, down; // 16-bit pairs (0, 1) and (0, pitch) in every lane
};

// 0, d, 2d, 3d from d in every lane: d moved up one, two and three lanes, added (wrapping, as
// plus and times do).
inline __m128i ramp(__m128i d) {
    return _mm_add_epi32(_mm_add_epi32(_mm_slli_si128(d, 4), _mm_slli_si128(d, 8)),
                         _mm_slli_si128(d, 12));
}

Steps stepsFor(fixed dx, fixed dy, int pitch) {
    const __m128i x = _mm_set1_epi32(dx), y = _mm_set1_epi32(dy);
    return {ramp(x),
            ramp(y),
            _mm_slli_epi32(x, 2),
            _mm_slli_epi32(y, 2),
            _mm_set1_epi32(0x10000),
            _mm_set1_epi32(pitch << 16)};
}

// The picture offsets of the four pixels whose points are x across and y down. A 16.16 point
// holds its whole part in the high 16 bits of its lane: one multiply-add takes that part times
// 1 (or times the pitch) and the fraction below it times 0. The whole parts of points inside
// the picture are below 32768, so the signed multiply reads them right. Lanes past a row's end
// may hold any value; they are never read.
inline __m128i offsetsOf(__m128i x, __m128i y, const Steps& st) {
    return _mm_add_epi32(_mm_madd_epi16(x, st.across), _mm_madd_epi16(y, st.down));
}

// Pixel `Lane` of a step; its offset is the low half of its 32-bit lane.
template <int Lane> inline void put(Byte* out, const Byte* pic, __m128i offsets) {
    const Byte c = pic[_mm_extract_epi16(offsets, 2 * Lane)];
    if (c) out[Lane] = c;
}

// The n pixels of a row from `out` on, n at least 1, the first from the picture point sx, sy
// (in every lane): whole steps of four, then the last one to four.
inline void drawRowByFours(Byte* out, int n, const Byte* pic, const Steps& st, __m128i sx,
                           __m128i sy) {
    __m128i x = _mm_add_epi32(sx, st.x0);
    __m128i y = _mm_add_epi32(sy, st.y0);
    for (; n > 4; n -= 4, out += 4) {
        const __m128i offsets = offsetsOf(x, y, st);
        put<0>(out, pic, offsets);
        put<1>(out, pic, offsets);
        put<2>(out, pic, offsets);
        put<3>(out, pic, offsets);
        x = _mm_add_epi32(x, st.x4);
        y = _mm_add_epi32(y, st.y4);
    }
    const __m128i offsets = offsetsOf(x, y, st);
    put<0>(out, pic, offsets);
    if (n > 1) put<1>(out, pic, offsets);
    if (n > 2) put<2>(out, pic, offsets);
    if (n > 3) put<3>(out, pic, offsets);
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

// fixmul(a, b), quicker for a in 0..0xffff (a distance of under one pixel, as an edge's first
// row's centre nearly always is from its corner): no product of such an a with a 32-bit b
// reaches fixmul's bounds (0xffff * 2^31 < 0x7fff'ffff'0000), so it is the plain product's 16.16
// part.
inline fixed partMul(fixed a, fixed b) {
    if (static_cast<uint32_t>(a) > 0xffff) return fixmul(a, b);
    return static_cast<fixed>(int64_t{a} * b >> 16);
}

// fixdiv(x, y), rounded alike: x / 65536 and y / 65536 are exact as doubles, so their quotient
// is x / y rounded once. Allegro's own routine takes the cases where it saturates.
inline fixed quotient(fixed x, fixed y) {
    if (y == 0) return fixdiv(x, y);
    if (x == 0) return 0; // an edge along which the picture point keeps one coordinate
    const double q = static_cast<double>(x) / y;
    if (std::fabs(q) > 32767.0) return fixdiv(x, y);
    // Rounded away from zero; at -0.0 the half taken away truncates to 0 as well.
    return static_cast<fixed>(q * 65536.0 + std::copysign(0.5, q));
}

// The left edge running from corner a to corner b, at the centre of row `row`.
void leftEdge(Edges& e, const Corners& c, int a, int b, int row) {
    const fixed extra = (row << 16) + HALF - c.y[a];
    const fixed fall = c.y[b] - c.y[a];
    e.leftDx = quotient(c.x[b] - c.x[a], fall);
    e.leftX = plus(c.x[a], partMul(extra, e.leftDx));
    e.picDx = quotient(c.px[b] - c.px[a], fall);
    e.picX = plus(c.px[a], partMul(extra, e.picDx));
    e.picDy = quotient(c.py[b] - c.py[a], fall);
    e.picY = plus(c.py[a], partMul(extra, e.picDy));
}

// The right edge, only its target x.
void rightEdge(Edges& e, const Corners& c, int a, int b, int row) {
    const fixed extra = (row << 16) + HALF - c.y[a];
    e.rightDx = quotient(c.x[b] - c.x[a], c.y[b] - c.y[a]);
    e.rightX = plus(c.x[a], partMul(extra, e.rightDx));
}

// What every row of one drawing shares.
struct Rows {
    Byte* const* target;
    const Byte* const* pic;
    fixed clipLeft, clipRight, stepX, stepY;
    int w, h;
#ifdef __SSE2__
    const Steps* steps; // for a small picture, else null
#endif
};

// One row y between the edges where they cross its centre, every step as Allegro takes it:
// the first and last pixel whose centres are inside, cut to the clipping rectangle, the picture
// point of the first, the guard that keeps reads inside, the pixels. Small: the picture takes
// the four-at-a-time drawer (sides below 32768, offsets into it 16-bit).
template <bool Small> void drawAnyRow(int y, Edges e, const Rows& k) {
    fixed l = plus(e.leftX, HALF) & ~0xffff;
    if (l < k.clipLeft) l = k.clipLeft;
    fixed sx = plus(e.picX, fixmul(minus(plus(l, 0x7fff), e.leftX), k.stepX));
    fixed sy = plus(e.picY, fixmul(minus(plus(l, 0x7fff), e.leftX), k.stepY));
    fixed r = minus(e.rightX, HALF) & ~0xffff;
    if (r > k.clipRight) r = k.clipRight;
    if (l > r || !fitRow(l, r, sx, sy, k.stepX, k.stepY, k.w, k.h)) return;
#ifdef __SSE2__
    if constexpr (Small) {
        drawRowByFours(k.target[y] + (l >> 16), ((r - l) >> 16) + 1, k.pic[0], *k.steps,
                       _mm_set1_epi32(sx), _mm_set1_epi32(sy));
        return;
    }
#endif
    drawRow(k.target[y], l >> 16, r >> 16, k.pic, sx, sy, k.stepX, k.stepY);
}

// Rows y..end-1, between edges that run straight there, each on its own.
void drawRowsOneByOne(int y, int end, Edges& e, const Rows& rows) {
    for (; y < end; y++) {
        drawAnyRow<false>(y, e, rows);
        e.leftX = plus(e.leftX, e.leftDx);
        e.picX = plus(e.picX, e.picDx);
        e.picY = plus(e.picY, e.picDy);
        e.rightX = plus(e.rightX, e.rightDx);
    }
}

#ifdef __SSE2__
// A step split for products worked out side by side in 16-bit pieces. Steps below 2^30 either
// way keep every piece within 16 bits, as a turn's steps (about one pixel) are.
struct StepParts {
    __m128i high;      // the 16-bit pair (2 * hi, hi) in every lane, hi = step >> 16
    __m128i low;       // step & 0xffff
    __m128i roundHigh; // rh = (step + 0x8000) >> 16
    __m128i roundLow;  // step - (rh << 16), -32768..32767
};

bool splittable(fixed step) {
    return step >= -(1 << 30) && step < (1 << 30);
}

StepParts partsOf(fixed step) {
    const int hi = step >> 16, rh = (step + HALF) >> 16;
    return {_mm_set1_epi32((2 * hi & 0xffff) | (hi & 0xffff) << 16), _mm_set1_epi32(step & 0xffff),
            _mm_set1_epi32(rh & 0xffff), _mm_set1_epi32((step - rh * ONE) & 0xffff)};
}

// fixmul(o, step) for o in 0..0xffff in every lane: with step = hi * 65536 + low, that is
// o * hi + (o * low >> 16), and no fixmul saturates there (0xffff * 2^31 < 0x7fff'ffff'0000).
// pmulhuw gives the second part; pmaddwd the first from o's halves o >> 1 and o & 1, in the
// pair oPair, against 2 * hi and hi.
inline __m128i shortProduct(__m128i o, __m128i oPair, const StepParts& p) {
    return _mm_add_epi32(_mm_madd_epi16(oPair, p.high), _mm_mulhi_epu16(o, p.low));
}

// n * step, wrapping as 32-bit ints do, for n in 0..32767 in every lane: with
// step = rh * 65536 + roundLow, n * roundLow from pmaddwd and the low half of n * rh above it.
inline __m128i rowProduct(__m128i n, const StepParts& p) {
    return _mm_add_epi32(_mm_madd_epi16(n, p.roundLow),
                         _mm_slli_epi32(_mm_mullo_epi16(n, p.roundHigh), 16));
}

// What the rows of a small picture share, loaded once for all of them.
struct SmallRows {
    Byte* const* target;
    const Byte* pic;
    __m128i clipLeft, clipRight; // in every lane
    __m128i w16, h16;            // the picture's sides << 16
    StepParts x, y;              // stepX, stepY
    Steps steps;
};

// Row y as Allegro takes it, its edges read from lane `lane` of a block's vectors.
[[gnu::noinline]] void drawMovedRow(int y, int lane, __m128i leftX, __m128i picX, __m128i picY,
                                    __m128i rightX, const Rows& rows) {
    alignas(16) fixed values[4][4];
    _mm_store_si128(reinterpret_cast<__m128i*>(values[0]), leftX);
    _mm_store_si128(reinterpret_cast<__m128i*>(values[1]), picX);
    _mm_store_si128(reinterpret_cast<__m128i*>(values[2]), picY);
    _mm_store_si128(reinterpret_cast<__m128i*>(values[3]), rightX);
    Edges e{};
    e.leftX = values[0][lane];
    e.picX = values[1][lane];
    e.picY = values[2][lane];
    e.rightX = values[3][lane];
    drawAnyRow<true>(y, e, rows);
}

// v, v + d, v + 2d, v + 3d: a value on four rows one below the other.
inline __m128i lanes(fixed v, fixed d) {
    return _mm_add_epi32(_mm_set1_epi32(v), ramp(_mm_set1_epi32(d)));
}

// Every row of a small picture from y down to clipBottom, four side by side in the lanes of a
// vector, the edges bending at leftEnd and rightEnd as in mapParallelogram. A row that neither
// clipping nor the guard moves (nearly every row) takes Allegro's steps shortened: the distance o
// from the left edge to the centre of its first pixel is then under one pixel, 0..0xffff, so fixmul
// of o is shortProduct; and with sides below 32768 a point reads inside exactly when, unsigned, it
// is below the side << 16. The other rows take drawAnyRow.
void drawSmallPicture(int y, int clipBottom, int leftEnd, int rightEnd, Edges e, const Corners& c,
                      const Rows& rows, const SmallRows& k) {
    __m128i leftX = lanes(e.leftX, e.leftDx), picX = lanes(e.picX, e.picDx),
            picY = lanes(e.picY, e.picDy), rightX = lanes(e.rightX, e.rightDx);
    // The step four rows down: 4d, wrapping as times does.
    auto down = [](fixed d) { return _mm_slli_epi32(_mm_set1_epi32(d), 2); };
    __m128i leftDown = down(e.leftDx), picXDown = down(e.picDx), picYDown = down(e.picDy),
            rightDown = down(e.rightDx);
    const __m128i half = _mm_set1_epi32(HALF), whole = _mm_set1_epi32(~0xffff),
                  part = _mm_set1_epi32(0xffff), lowBit = _mm_set1_epi32(1);
    const __m128i laneIndex = _mm_setr_epi32(0, 1, 2, 3);
    while (y < clipBottom) {
        // The block's edges, lane i on row y + i. An edge that bends on one of these rows (at
        // its corner's row, or at once if that is above) takes its new course from there on; its
        // lanes are set back to row y, so that they go on four rows at a time after this block.
        __m128i blockLeftX = leftX, blockPicX = picX, blockPicY = picY, blockRightX = rightX;
        auto from = [&](fixed v, fixed d, int back) { return lanes(minus(v, times(back, d)), d); };
        auto blend = [](__m128i use, __m128i bent, __m128i straight) {
            return _mm_or_si128(_mm_and_si128(use, bent), _mm_andnot_si128(use, straight));
        };
        if (leftEnd < clipBottom && leftEnd < y + 4) {
            const int back = std::max(leftEnd - y, 0);
            leftEdge(e, c, LEFT, BOTTOM, y + back);
            leftEnd = clipBottom; // the bottom corner's row, as cut
            leftX = from(e.leftX, e.leftDx, back), picX = from(e.picX, e.picDx, back);
            picY = from(e.picY, e.picDy, back);
            leftDown = down(e.leftDx), picXDown = down(e.picDx), picYDown = down(e.picDy);
            const __m128i bent = _mm_cmpgt_epi32(laneIndex, _mm_set1_epi32(back - 1));
            blockLeftX = blend(bent, leftX, blockLeftX), blockPicX = blend(bent, picX, blockPicX);
            blockPicY = blend(bent, picY, blockPicY);
        }
        if (rightEnd < clipBottom && rightEnd < y + 4) {
            const int back = std::max(rightEnd - y, 0);
            rightEdge(e, c, RIGHT, BOTTOM, y + back);
            rightEnd = clipBottom;
            rightX = from(e.rightX, e.rightDx, back);
            rightDown = down(e.rightDx);
            const __m128i bent = _mm_cmpgt_epi32(laneIndex, _mm_set1_epi32(back - 1));
            blockRightX = blend(bent, rightX, blockRightX);
        }
        const int count = std::min(4, clipBottom - y);

        const __m128i centre = _mm_add_epi32(blockLeftX, half);
        const __m128i l = _mm_and_si128(centre, whole);
        const __m128i r = _mm_and_si128(_mm_sub_epi32(blockRightX, half), whole);
        const __m128i moved = _mm_or_si128(
            _mm_or_si128(_mm_cmpgt_epi32(k.clipLeft, l), _mm_cmpgt_epi32(r, k.clipRight)),
            _mm_cmpgt_epi32(l, r));
        // l + 0x7fff - leftX, which is 0xffff less the part of leftX + 0x8000 below the pixel.
        const __m128i o = _mm_andnot_si128(centre, part);
        const __m128i oPair =
            _mm_or_si128(_mm_srli_epi32(o, 1), _mm_slli_epi32(_mm_and_si128(o, lowBit), 16));
        const __m128i sx = _mm_add_epi32(blockPicX, shortProduct(o, oPair, k.x));
        const __m128i sy = _mm_add_epi32(blockPicY, shortProduct(o, oPair, k.y));
        const __m128i last = _mm_srli_epi32(_mm_sub_epi32(r, l), 16);
        const __m128i ex = _mm_add_epi32(sx, rowProduct(last, k.x));
        const __m128i ey = _mm_add_epi32(sy, rowProduct(last, k.y));
        const __m128i below =
            _mm_and_si128(_mm_and_si128(_mm_cmpgt_epi32(k.w16, sx), _mm_cmpgt_epi32(k.w16, ex)),
                          _mm_and_si128(_mm_cmpgt_epi32(k.h16, sy), _mm_cmpgt_epi32(k.h16, ey)));
        // Sign bits: moved, or a point left of or above the picture.
        const __m128i negative =
            _mm_or_si128(moved, _mm_or_si128(_mm_or_si128(sx, ex), _mm_or_si128(sy, ey)));
        const int plain =
            _mm_movemask_ps(_mm_castsi128_ps(below)) & ~_mm_movemask_ps(_mm_castsi128_ps(negative));

        // Row y + K from lane K; l >> 16 and last lie within 0..32767.
        auto drawLane = [&](auto lane) {
            constexpr int K = decltype(lane)::value;
            if (K >= count) return;
            if (plain >> K & 1)
                drawRowByFours(k.target[y + K] + _mm_extract_epi16(l, 2 * K + 1),
                               _mm_extract_epi16(last, 2 * K) + 1, k.pic, k.steps,
                               _mm_shuffle_epi32(sx, K * 0x55), _mm_shuffle_epi32(sy, K * 0x55));
            else
                drawMovedRow(y + K, K, blockLeftX, blockPicX, blockPicY, blockRightX, rows);
        };
        drawLane(std::integral_constant<int, 0>{});
        drawLane(std::integral_constant<int, 1>{});
        drawLane(std::integral_constant<int, 2>{});
        drawLane(std::integral_constant<int, 3>{});

        // The same rows four further down.
        y += 4;
        leftX = _mm_add_epi32(leftX, leftDown);
        picX = _mm_add_epi32(picX, picXDown);
        picY = _mm_add_epi32(picY, picYDown);
        rightX = _mm_add_epi32(rightX, rightDown);
    }
}
#endif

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
    // The picture's own corners, clockwise from its top left as xs, ys are, in 16.16.
    const fixed px[4] = {0, (w << 16) - 1, (w << 16) - 1, 0};
    const fixed py[4] = {0, 0, (h << 16) - 1, (h << 16) - 1};
    Corners c;
    for (int i = 0, index = topIndex; i < 4; i++, index = (index + turn) & 3) {
        c.x[i] = xs[index];
        c.y[i] = ys[index];
        c.px[i] = px[index];
        c.py[i] = py[index];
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

    Rows rows{target->line, pic->line, clipLeft, clipRight, stepX, stepY, w, h,
#ifdef __SSE2__
              nullptr
#endif
    };
#ifdef __SSE2__
    const int pitch = evenPitch(pic);
    if (pitch && splittable(stepX) && splittable(stepY)) {
        const SmallRows k{target->line,
                          pic->line[0],
                          _mm_set1_epi32(clipLeft),
                          _mm_set1_epi32(clipRight),
                          _mm_set1_epi32(w << 16),
                          _mm_set1_epi32(h << 16),
                          partsOf(stepX),
                          partsOf(stepY),
                          stepsFor(stepX, stepY, pitch)};
        rows.steps = &k.steps;
        drawSmallPicture(y, clipBottom, leftEnd, rightEnd, e, c, rows, k);
        return;
    }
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
        drawRowsOneByOne(y, end, e, rows);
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
