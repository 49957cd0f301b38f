// Row-by-row copies for the renderer's hot paths; see fast_draw.h.
//
// Nearly every copy of a frame is a small picture: a few dozen rows of 5 to 110 pixels. What
// costs there is not the bytes but the work around them, so each call picks one row routine
// for its width and runs it over all rows: the same branches every row, no library call per
// row, and every row done in two to four vector moves whose blocks may overlap.
#include "render/fast_draw.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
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
[[gnu::always_inline]] inline void clipTarget(BITMAP* target, Span& s) {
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
[[gnu::always_inline]] inline void clipSource(BITMAP* source, Span& s) {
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
// the target where the picture is 0, then add the picture, which is 0 exactly there).
template <bool Masked, int W> Block onto(const Byte* from, const Byte* to) {
    Block pic = load<W>(from);
    if constexpr (!Masked) return pic;
    Block under = load<W>(to);
    return _mm_or_si128(_mm_and_si128(_mm_cmpeq_epi8(pic, _mm_setzero_si128()), under), pic);
}

// Rows done in blocks that may overlap: a pixel done twice comes out the same. Every block of
// a row is read before any is written, or a masked read of bytes that a store has just half
// covered would wait for the store to finish.
template <bool Masked, int W> void twoBlocks(const Byte* from, Byte* to, int n) { // W to 2W - 1
    Block a = onto<Masked, W>(from, to);
    Block b = onto<Masked, W>(from + n - W, to + n - W);
    store<W>(to, a);
    store<W>(to + n - W, b);
}
template <bool Masked> void fourBlocks(const Byte* from, Byte* to, int n) { // 32 to 63
    Block a = onto<Masked, 16>(from, to);
    Block b = onto<Masked, 16>(from + 16, to + 16);
    Block c = onto<Masked, 16>(from + n - 32, to + n - 32);
    Block d = onto<Masked, 16>(from + n - 16, to + n - 16);
    store<16>(to, a);
    store<16>(to + 16, b);
    store<16>(to + n - 32, c);
    store<16>(to + n - 16, d);
}
template <bool Masked> void wideRow(const Byte* from, Byte* to, int n) { // 64 and more
    Block last = onto<Masked, 16>(from + n - 16, to + n - 16);
    for (int i = 0; i + 16 < n; i += 16)
        store<16>(to + i, onto<Masked, 16>(from + i, to + i));
    store<16>(to + n - 16, last);
}
#endif

// A pixel at a time: rows of 1 to 3, and every row where there is no SSE2.
template <bool Masked> void pixelRow(const Byte* from, Byte* to, int n) {
    for (int i = 0; i < n; i++)
        if (!Masked || from[i]) to[i] = from[i];
}

// Whole rows of the width of the backdrop are left to the library, which does them best.
void copyLong(const Byte* from, Byte* to, int n) {
    std::memcpy(to, from, n);
}

using RowFn = void (*)(const Byte*, Byte*, int);

// One routine for all rows, so that it can be inlined into the loop.
template <RowFn Row> void eachRow(BITMAP* source, BITMAP* target, const Span& s) {
    Byte* const* from = source->line + s.sy;
    Byte* const* to = target->line + s.dy;
    for (int r = 0; r < s.h; r++)
        Row(from[r] + s.sx, to[r] + s.dx, s.w);
}

template <bool Masked> void rows(BITMAP* source, BITMAP* target, const Span& s) {
    if (!Masked && s.w >= 256) return eachRow<copyLong>(source, target, s);
#ifdef __SSE2__
    if (s.w >= 64) return eachRow<wideRow<Masked>>(source, target, s);
    if (s.w >= 32) return eachRow<fourBlocks<Masked>>(source, target, s);
    if (s.w >= 16) return eachRow<twoBlocks<Masked, 16>>(source, target, s);
    if (s.w >= 8) return eachRow<twoBlocks<Masked, 8>>(source, target, s);
    if (s.w >= 4) return eachRow<twoBlocks<Masked, 4>>(source, target, s);
    return eachRow<pixelRow<Masked>>(source, target, s);
#else
    if (!Masked) return eachRow<copyLong>(source, target, s);
    return eachRow<pixelRow<Masked>>(source, target, s);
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
    if (s.w > 0 && s.h > 0) rows<false>(source, target, s);
}

void copyMasked(BITMAP* pic, BITMAP* target, int sx, int sy, int dx, int dy, int w, int h) {
    if (!plainBitmap(pic) || !plainBitmap(target)) {
        masked_blit(pic, target, sx, sy, dx, dy, w, h);
        return;
    }
    Span s{sx, sy, dx, dy, w, h};
    clipSource(pic, s);
    clipTarget(target, s);
    if (s.w > 0 && s.h > 0) rows<true>(pic, target, s);
}
