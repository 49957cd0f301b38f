/*
 * Enlarges a box of an 8-bit picture by a whole factor, either keeping the palette indices or
 * turning them into 32-bit colours. Both entry points walk the box row by row, pass the scale to a
 * dispatcher that picks a fixed-size inner loop, then copy the finished row to the rest of its
 * set. Bitmaps from createRowSharingBitmap skip that copy, since their sets already share one row.
 * Nothing here checks bounds, so callers must pass boxes that fit both bitmaps.
 */
#include "render/scaled_copy.h"

#include <allegro.h>

#include <cstdint>
#include <cstring>

#include "frame/picture_fit.h"

namespace {

// One source row widened into the first destination row; s known at compile time for the
// common scales so the inner loop is a plain store of a repeated byte pattern.
template <int S> void widenRow(const std::uint8_t* from, std::uint8_t* to, int w) {
    if constexpr (S == 2) {
        for (int i = 0; i < w; i++) {
            // The multiplication repeats the byte, 0x2A becoming 0x2A2A, so byte order does not
            // matter; memcpy stores it even at an odd address.
            std::uint16_t v = static_cast<std::uint16_t>(from[i] * 0x0101u);
            std::memcpy(to + 2 * i, &v, 2);
        }
    } else if constexpr (S == 4) {
        for (int i = 0; i < w; i++) {
            std::uint32_t v = from[i] * 0x01010101u;
            std::memcpy(to + 4 * i, &v, 4);
        }
    } else {
        for (int i = 0; i < w; i++)
            std::memset(to + S * i, from[i], S);
    }
}

void widenRowAny(const std::uint8_t* from, std::uint8_t* to, int w, int s) {
    switch (s) {
    case 2:
        return widenRow<2>(from, to, w);
    case 3:
        return widenRow<3>(from, to, w);
    case 4:
        return widenRow<4>(from, to, w);
    default:
        for (int i = 0; i < w; i++)
            std::memset(to + s * i, from[i], s);
    }
}

template <int S>
void widenRow32(const std::uint8_t* from, std::uint32_t* to, int w, const int* colours) {
    for (int i = 0; i < w; i++) {
        // The index can be any byte, so `colours` needs 256 entries.
        const auto c = static_cast<std::uint32_t>(colours[from[i]]);
        for (int k = 0; k < S; k++)
            to[S * i + k] = c;
    }
}

void widenRow32Any(const std::uint8_t* from, std::uint32_t* to, int w, int s, const int* colours) {
    switch (s) {
    case 2:
        return widenRow32<2>(from, to, w, colours);
    case 3:
        return widenRow32<3>(from, to, w, colours);
    case 4:
        return widenRow32<4>(from, to, w, colours);
    default:
        for (int i = 0; i < w; i++)
            for (int k = 0; k < s; k++)
                to[s * i + k] = static_cast<std::uint32_t>(colours[from[i]]);
    }
}

} // namespace

void scaleBoxInto(BITMAP* src, BITMAP* dst, const Box& b, int s, int x, int y) {
    const int w = b.x1 - b.x0;
    const int left = x + b.x0 * s;
    for (int row = b.y0; row < b.y1; row++) {
        // With y = 10, row = 4 and s = 3 the set is rows 22 to 24.
        unsigned char** to = dst->line + y + row * s;
        std::uint8_t* first = to[0] + left;
        widenRowAny(src->line[row] + b.x0, first, w, s);
        // Rows sharing the first one's memory already hold the result, and memcpy must not be
        // given overlapping ranges.
        for (int k = 1; k < s; k++)
            if (to[k] != to[0]) std::memcpy(to[k] + left, first, w * s);
    }
}

void scaleBoxInto32(BITMAP* src, BITMAP* dst, const Box& b, int s, const int* colours, int x,
                    int y) {
    const int w = b.x1 - b.x0;
    // Counted in bytes, as line[] holds byte pointers: x = 0, b.x0 = 5 and s = 2 give 40.
    const std::size_t left = static_cast<std::size_t>(x + b.x0 * s) * 4;
    const std::size_t bytes = static_cast<std::size_t>(w) * s * 4;
    for (int row = b.y0; row < b.y1; row++) {
        unsigned char** to = dst->line + y + row * s;
        std::uint8_t* first = to[0] + left;
        widenRow32Any(src->line[row] + b.x0, reinterpret_cast<std::uint32_t*>(first), w, s,
                      colours);
        for (int k = 1; k < s; k++)
            if (to[k] != to[0]) std::memcpy(to[k] + left, first, bytes);
    }
}

BITMAP* createRowSharingBitmap(int depth, int s) {
    // Allegro reads a memory bitmap's rows through line[], so pointing a set's rows at its first
    // is all it takes; the memory of the other rows is never touched.
    BITMAP* b = create_bitmap_ex(depth, GAME_W * s, GAME_H * s);
    if (!b) return nullptr;
    // For s = 3, rows 6, 7 and 8 all point at row 6, so writing one changes all three.
    for (int y = 0; y < b->h; y++)
        b->line[y] = b->line[y - y % s];
    return b;
}
