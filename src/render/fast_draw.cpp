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
inline Block load4(const Byte* p) {
    std::int32_t v;
    std::memcpy(&v, p, 4);
    return _mm_cvtsi32_si128(v);
}
inline void store4(Byte* p, Block b) {
    std::int32_t v = _mm_cvtsi128_si32(b);
    std::memcpy(p, &v, 4);
}
inline Block load8(const Byte* p) {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}
inline void store8(Byte* p, Block b) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), b);
}
inline Block load16(const Byte* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void store16(Byte* p, Block b) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), b);
}
// The picture's pixels where they are not 0, the target's where they are: keep the target
// where the picture is 0, then add the picture, which is 0 exactly there.
inline Block over(Block pic, Block under) {
    return _mm_or_si128(_mm_and_si128(_mm_cmpeq_epi8(pic, _mm_setzero_si128()), under), pic);
}

// Masked rows. A pixel done twice comes out the same, so two blocks may overlap; but every
// block of the row is read before any is written, or a read of bytes that a store has just
// half covered would wait for the store to finish.
void maskedTiny(const Byte* from, Byte* to, int n) { // 1 to 3
    for (int i = 0; i < n; i++)
        if (from[i]) to[i] = from[i];
}
void masked4(const Byte* from, Byte* to, int n) { // 4 to 7
    Block a = over(load4(from), load4(to));
    Block b = over(load4(from + n - 4), load4(to + n - 4));
    store4(to, a);
    store4(to + n - 4, b);
}
void masked8(const Byte* from, Byte* to, int n) { // 8 to 15
    Block a = over(load8(from), load8(to));
    Block b = over(load8(from + n - 8), load8(to + n - 8));
    store8(to, a);
    store8(to + n - 8, b);
}
void masked16(const Byte* from, Byte* to, int n) { // 16 to 31
    Block a = over(load16(from), load16(to));
    Block b = over(load16(from + n - 16), load16(to + n - 16));
    store16(to, a);
    store16(to + n - 16, b);
}
void masked32(const Byte* from, Byte* to, int n) { // 32 to 63
    Block a = over(load16(from), load16(to));
    Block b = over(load16(from + 16), load16(to + 16));
    Block c = over(load16(from + n - 32), load16(to + n - 32));
    Block d = over(load16(from + n - 16), load16(to + n - 16));
    store16(to, a);
    store16(to + 16, b);
    store16(to + n - 32, c);
    store16(to + n - 16, d);
}
void maskedWide(const Byte* from, Byte* to, int n) { // 64 and more
    Block last = over(load16(from + n - 16), load16(to + n - 16));
    for (int i = 0; i + 16 < n; i += 16)
        store16(to + i, over(load16(from + i), load16(to + i)));
    store16(to + n - 16, last);
}

// Plain rows; the source is another picture, so the blocks may be stored as they are read.
void copyTiny(const Byte* from, Byte* to, int n) { // 1 to 3
    for (int i = 0; i < n; i++)
        to[i] = from[i];
}
void copy4(const Byte* from, Byte* to, int n) { // 4 to 7
    Block a = load4(from), b = load4(from + n - 4);
    store4(to, a);
    store4(to + n - 4, b);
}
void copy8(const Byte* from, Byte* to, int n) { // 8 to 15
    Block a = load8(from), b = load8(from + n - 8);
    store8(to, a);
    store8(to + n - 8, b);
}
void copy16(const Byte* from, Byte* to, int n) { // 16 to 31
    Block a = load16(from), b = load16(from + n - 16);
    store16(to, a);
    store16(to + n - 16, b);
}
void copy32(const Byte* from, Byte* to, int n) { // 32 to 63
    Block a = load16(from), b = load16(from + 16);
    Block c = load16(from + n - 32), d = load16(from + n - 16);
    store16(to, a);
    store16(to + 16, b);
    store16(to + n - 32, c);
    store16(to + n - 16, d);
}
void copyWide(const Byte* from, Byte* to, int n) { // 64 to 255
    for (int i = 0; i + 16 < n; i += 16)
        store16(to + i, load16(from + i));
    store16(to + n - 16, load16(from + n - 16));
}
#endif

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

void maskedRows(BITMAP* pic, BITMAP* target, const Span& s) {
#ifdef __SSE2__
    if (s.w >= 64) return eachRow<maskedWide>(pic, target, s);
    if (s.w >= 32) return eachRow<masked32>(pic, target, s);
    if (s.w >= 16) return eachRow<masked16>(pic, target, s);
    if (s.w >= 8) return eachRow<masked8>(pic, target, s);
    if (s.w >= 4) return eachRow<masked4>(pic, target, s);
    return eachRow<maskedTiny>(pic, target, s);
#else
    Byte* const* from = pic->line + s.sy;
    Byte* const* to = target->line + s.dy;
    for (int r = 0; r < s.h; r++)
        for (int i = 0; i < s.w; i++)
            if (from[r][s.sx + i]) to[r][s.dx + i] = from[r][s.sx + i];
#endif
}

void copyRows(BITMAP* source, BITMAP* target, const Span& s) {
    if (s.w >= 256) return eachRow<copyLong>(source, target, s);
#ifdef __SSE2__
    if (s.w >= 64) return eachRow<copyWide>(source, target, s);
    if (s.w >= 32) return eachRow<copy32>(source, target, s);
    if (s.w >= 16) return eachRow<copy16>(source, target, s);
    if (s.w >= 8) return eachRow<copy8>(source, target, s);
    if (s.w >= 4) return eachRow<copy4>(source, target, s);
    return eachRow<copyTiny>(source, target, s);
#else
    return eachRow<copyLong>(source, target, s);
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
    if (s.w > 0 && s.h > 0) copyRows(source, target, s);
}

void copyMasked(BITMAP* pic, BITMAP* target, int sx, int sy, int dx, int dy, int w, int h) {
    if (!plainBitmap(pic) || !plainBitmap(target)) {
        masked_blit(pic, target, sx, sy, dx, dy, w, h);
        return;
    }
    Span s{sx, sy, dx, dy, w, h};
    clipSource(pic, s);
    clipTarget(target, s);
    if (s.w > 0 && s.h > 0) maskedRows(pic, target, s);
}
