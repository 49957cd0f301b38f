// Row-by-row copies for the renderer's hot paths; see fast_draw.h.
#include "render/fast_draw.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

bool plain(BITMAP* b) {
    return is_memory_bitmap(b) && bitmap_color_depth(b) == 8;
}

// The part of a w x h rectangle at (x, y) that lies inside target's clipping rectangle; the
// offsets say how much was cut off at the left and the top.
struct Clipped {
    int x, y, w, h, cutLeft, cutTop;
};

Clipped clipTo(BITMAP* target, int x, int y, int w, int h) {
    int left = target->clip ? target->cl : 0;
    int top = target->clip ? target->ct : 0;
    int right = target->clip ? target->cr : target->w;
    int bottom = target->clip ? target->cb : target->h;
    int x0 = std::max(x, left), y0 = std::max(y, top);
    int x1 = std::min(x + w, right), y1 = std::min(y + h, bottom);
    return {x0, y0, x1 - x0, y1 - y0, x0 - x, y0 - y};
}

// One row of a masked copy: every pixel of `from` that is not 0 replaces the one in `to`.
// Doing a pixel twice gives the same result, so the last block may overlap the one before.
void maskedRow(const unsigned char* from, unsigned char* to, int n) {
#ifdef __SSE2__
    // Keep `to` where `from` is 0, then add `from`, which is 0 exactly there.
    const __m128i zero = _mm_setzero_si128();
    if (n >= 16) {
        for (int i = 0;; i += 16) {
            if (i + 16 > n) i = n - 16;
            __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
            __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
            __m128i keep = _mm_and_si128(_mm_cmpeq_epi8(src, zero), dst);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_or_si128(keep, src));
            if (i + 16 == n) return;
        }
    }
    if (n >= 8) {
        for (int i : {0, n - 8}) {
            __m128i src = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + i));
            __m128i dst = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(to + i));
            __m128i keep = _mm_and_si128(_mm_cmpeq_epi8(src, zero), dst);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(to + i), _mm_or_si128(keep, src));
        }
        return;
    }
#endif
    for (int i = 0; i < n; i++)
        if (from[i]) to[i] = from[i];
}

// One row of a plain copy; short rows, the common case here, without a call into the library.
void copyRow(const unsigned char* from, unsigned char* to, int n) {
    if (n >= 16) {
        std::memcpy(to, from, n);
    } else if (n >= 8) {
        std::uint64_t head, tail;
        std::memcpy(&head, from, 8);
        std::memcpy(&tail, from + n - 8, 8);
        std::memcpy(to, &head, 8);
        std::memcpy(to + n - 8, &tail, 8);
    } else {
        for (int i = 0; i < n; i++)
            to[i] = from[i];
    }
}

} // namespace

void copyArea(BITMAP* source, BITMAP* target, int x, int y, int w, int h) {
    if (!plain(source) || !plain(target)) {
        blit(source, target, x, y, x, y, w, h);
        return;
    }
    // blit keeps to the source picture and to the target's clipping rectangle.
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    w = std::min(x + w, source->w) - x0;
    h = std::min(y + h, source->h) - y0;
    Clipped c = clipTo(target, x0, y0, w, h);
    if (c.w <= 0 || c.h <= 0) return;
    for (int row = c.y; row < c.y + c.h; row++)
        copyRow(source->line[row] + c.x, target->line[row] + c.x, c.w);
}

void copyMasked(BITMAP* pic, BITMAP* target, int sx, int sy, int dx, int dy, int w, int h) {
    if (!plain(pic) || !plain(target)) {
        masked_blit(pic, target, sx, sy, dx, dy, w, h);
        return;
    }
    Clipped c = clipTo(target, dx, dy, w, h);
    if (c.w <= 0 || c.h <= 0) return;
    for (int row = 0; row < c.h; row++)
        maskedRow(pic->line[sy + c.cutTop + row] + sx + c.cutLeft, target->line[c.y + row] + c.x,
                  c.w);
}
