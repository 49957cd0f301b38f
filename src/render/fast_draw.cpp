// Row-by-row copies for the renderer's hot paths; see fast_draw.h.
//
// Nearly every copy of a frame is a small picture: a few dozen rows of 5 to 110 pixels. What
// costs there is not the bytes but the work around them, so each call picks one row routine
// for its width and runs it over all rows: the same branches every row, no library call per
// row, and every row done in two to four vector moves whose blocks may overlap.
#include "render/fast_draw.h"

#include "frame/check.h"

#include <allegro/internal/aintern.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

using Byte = unsigned char;

// The rectangle that is really copied: w x h pixels from (sx, sy) of the source to (dx, dy)
// of the target. Empty when w or h is not positive.
struct Span {
    int sx, sy, dx, dy, w, h;
};

// Cuts the rectangle to the target's clipping rectangle (the whole target when clipping is
// off), moving the source corner along with the target corner.
void clipTarget(BITMAP* target, Span& s) {
    int left = target->clip ? target->cl : 0;
    int top = target->clip ? target->ct : 0;
    int right = target->clip ? target->cr : target->w;
    int bottom = target->clip ? target->cb : target->h;
    if (s.dx < left) {
        s.w -= left - s.dx;
        s.sx += left - s.dx;
        s.dx = left;
    }
    if (s.dy < top) {
        s.h -= top - s.dy;
        s.sy += top - s.dy;
        s.dy = top;
    }
    s.w = std::min(s.w, right - s.dx);
    s.h = std::min(s.h, bottom - s.dy);
}

// Cuts the rectangle to the source picture, moving the target corner along.
void clipSource(BITMAP* source, Span& s) {
    if (s.sx < 0) {
        s.w += s.sx;
        s.dx -= s.sx;
        s.sx = 0;
    }
    if (s.sy < 0) {
        s.h += s.sy;
        s.dy -= s.sy;
        s.sy = 0;
    }
    s.w = std::min(s.w, source->w - s.sx);
    s.h = std::min(s.h, source->h - s.sy);
}

// How a row goes onto the target; see onto().
enum class Mode { Copy, Masked, Paint, Fill };
int paintColour = 0; // for Mode::Paint and Mode::Fill

// Loads and stores of 4, 8 and 16 bytes at any address.
#ifdef __SSE2__
using Block = __m128i;
template <int W> Block load(const Byte* p);
template <int W> void store(Byte* p, Block b);
template <> Block load<4>(const Byte* p) {
    std::int32_t v;
    std::memcpy(&v, p, 4);
    return _mm_cvtsi32_si128(v);
}
template <> void store<4>(Byte* p, Block b) {
    std::int32_t v = _mm_cvtsi128_si32(b);
    std::memcpy(p, &v, 4);
}
template <> Block load<8>(const Byte* p) {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}
template <> void store<8>(Byte* p, Block b) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), b);
}
template <> Block load<16>(const Byte* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
template <> void store<16>(Byte* p, Block b) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), b);
}

// W pixels of the picture as they go onto the target: as they are for a plain copy; for a
// masked one the picture's pixels where they are not 0 and the target's where they are (keep
// the target where the picture is 0, then add the picture, which is 0 exactly there); for a
// painted one the paint's colour where the picture is not 0 and the target's where it is; for a
// fill the paint's colour throughout, with no picture.
Block paint; // the painting colour in every byte

template <Mode M, int W> Block onto(const Byte* from, const Byte* to) {
    if constexpr (M == Mode::Fill) return paint;
    Block pic = load<W>(from);
    if constexpr (M == Mode::Copy) return pic;
    Block under = load<W>(to);
    Block clear = _mm_cmpeq_epi8(pic, _mm_setzero_si128());
    if constexpr (M == Mode::Masked) return _mm_or_si128(_mm_and_si128(clear, under), pic);
    return _mm_or_si128(_mm_and_si128(clear, under), _mm_andnot_si128(clear, paint));
}

// Rows done in blocks that may overlap: a pixel done twice comes out the same. Every block of
// a row is read before any is written, or a masked read of bytes that a store has just half
// covered would wait for the store to finish.
template <Mode M, int W> void twoBlocks(const Byte* from, Byte* to, int n) { // W to 2W - 1
    Block a = onto<M, W>(from, to);
    Block b = onto<M, W>(from + n - W, to + n - W);
    store<W>(to, a);
    store<W>(to + n - W, b);
}
template <Mode M> void fourBlocks(const Byte* from, Byte* to, int n) { // 32 to 63
    Block a = onto<M, 16>(from, to);
    Block b = onto<M, 16>(from + 16, to + 16);
    Block c = onto<M, 16>(from + n - 32, to + n - 32);
    Block d = onto<M, 16>(from + n - 16, to + n - 16);
    store<16>(to, a);
    store<16>(to + 16, b);
    store<16>(to + n - 32, c);
    store<16>(to + n - 16, d);
}
template <Mode M> void wideRow(const Byte* from, Byte* to, int n) { // 64 and more
    Block last = onto<M, 16>(from + n - 16, to + n - 16);
    for (int i = 0; i + 16 < n; i += 16)
        store<16>(to + i, onto<M, 16>(from + i, to + i));
    store<16>(to + n - 16, last);
}
#endif

// A pixel at a time: rows of 1 to 3, and every row where there is no SSE2.
template <Mode M> void pixelRow(const Byte* from, Byte* to, int n) {
    for (int i = 0; i < n; i++) {
        if (M == Mode::Copy || M == Mode::Fill || from[i])
            to[i] = M == Mode::Paint || M == Mode::Fill ? static_cast<Byte>(paintColour) : from[i];
    }
}

// Whole rows of the width of the backdrop are left to the library, which does them best.
void copyLong(const Byte* from, Byte* to, int n) {
    std::memcpy(to, from, n);
}
void fillLong(const Byte*, Byte* to, int n) {
    std::memset(to, paintColour, n);
}

using RowFn = void (*)(const Byte*, Byte*, int);

// One routine for all rows.
template <RowFn Row> void eachRow(BITMAP* source, BITMAP* target, Span s) {
    for (int r = 0; r < s.h; r++)
        Row(source->line[s.sy + r] + s.sx, target->line[s.dy + r] + s.dx, s.w);
}

// Whether the rectangle lies within the target's clipping rectangle (its whole area when
// clipping is off) and, unless there is no picture, within the source.
[[maybe_unused]] bool within(BITMAP* source, BITMAP* target, const Span& s, Mode m) {
    const bool clip = target->clip;
    const bool onTarget = s.dx >= (clip ? target->cl : 0) && s.dy >= (clip ? target->ct : 0) &&
                          s.dx + s.w <= (clip ? target->cr : target->w) &&
                          s.dy + s.h <= (clip ? target->cb : target->h);
    const bool onSource = m == Mode::Fill || (s.sx >= 0 && s.sy >= 0 && s.sx + s.w <= source->w &&
                                              s.sy + s.h <= source->h);
    return onTarget && onSource;
}

// The rows take the rectangle as it is: every caller has cut it to both bitmaps.
template <Mode M> void rows(BITMAP* source, BITMAP* target, const Span& s) {
    ZARNOK_CHECK(within(source, target, s, M));
    if (M == Mode::Copy && s.w >= 256) return eachRow<copyLong>(source, target, s);
    if (M == Mode::Fill && s.w >= 256) return eachRow<fillLong>(source, target, s);
#ifdef __SSE2__
    if (s.w >= 64) return eachRow<wideRow<M>>(source, target, s);
    if (s.w >= 32) return eachRow<fourBlocks<M>>(source, target, s);
    if (s.w >= 16) return eachRow<twoBlocks<M, 16>>(source, target, s);
    if (s.w >= 8) return eachRow<twoBlocks<M, 8>>(source, target, s);
    if (s.w >= 4) return eachRow<twoBlocks<M, 4>>(source, target, s);
    return eachRow<pixelRow<M>>(source, target, s);
#else
    if (M == Mode::Copy) return eachRow<copyLong>(source, target, s);
    if (M == Mode::Fill) return eachRow<fillLong>(source, target, s);
    return eachRow<pixelRow<M>>(source, target, s);
#endif
}

} // namespace

void copyArea(BITMAP* source, BITMAP* target, int x, int y, int w, int h) {
    if (!plainBitmap(source) || !plainBitmap(target)) {
        blit(source, target, x, y, x, y, w, h);
        return;
    }
    Span s{x, y, x, y, w, h};
    clipSource(source, s);
    clipTarget(target, s);
    if (s.w > 0 && s.h > 0) rows<Mode::Copy>(source, target, s);
}

void copyMasked(BITMAP* pic, BITMAP* target, int sx, int sy, int dx, int dy, int w, int h) {
    if (!plainBitmap(pic) || !plainBitmap(target)) {
        masked_blit(pic, target, sx, sy, dx, dy, w, h);
        return;
    }
    Span s{sx, sy, dx, dy, w, h};
    clipSource(pic, s);
    clipTarget(target, s);
    if (s.w > 0 && s.h > 0) rows<Mode::Masked>(pic, target, s);
}

void paintGlyph(BITMAP* glyph, BITMAP* target, int x, int y, int colour) {
    Span s{0, 0, x, y, glyph->w, glyph->h};
    clipTarget(target, s);
    if (s.w <= 0 || s.h <= 0) return;
    paintColour = colour;
#ifdef __SSE2__
    paint = _mm_set1_epi8(static_cast<char>(colour));
#endif
    rows<Mode::Paint>(glyph, target, s);
}

void fillArea(BITMAP* target, int x0, int y0, int x1, int y1, int colour) {
    if (!plainBitmap(target) || _drawing_mode != DRAW_MODE_SOLID) {
        rectfill(target, x0, y0, x1, y1, colour);
        return;
    }
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    Span s{0, 0, x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    clipTarget(target, s);
    if (s.w <= 0 || s.h <= 0) return;
    // Mostly the narrow heat bars: a library call a row costs more than the row.
    paintColour = colour;
#ifdef __SSE2__
    paint = _mm_set1_epi8(static_cast<char>(colour));
#endif
    rows<Mode::Fill>(target, target, s); // no picture: the rows read none
}
