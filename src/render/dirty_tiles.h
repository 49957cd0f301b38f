#pragma once
// The parts of the screen a frame draws anew, kept as a coarse grid of 16 x 8 tiles: one bit a
// tile, one word a tile row. A box marks every tile it reaches, so the grid can only claim
// more than was marked, never less; the renderer relies on exactly that.
//
// Each marked tile also keeps the smallest rectangle within it that holds every box marked
// there, for the copy to the window: a star is one pixel of its 128, and every pixel copied
// to the window is converted and then copied again by the X server.
#include <algorithm>
#include <array>
#include <cstdint>

#include "render/box.h"

class DirtyTiles {
  public:
    static constexpr int TILE_W = 16, TILE_H = 8;
    static constexpr int COLUMNS = 640 / TILE_W, ROWS = 480 / TILE_H;
    static_assert(COLUMNS <= 64);

    void clear() { rows_.fill(0); }

    // `b` must lie on the screen (see screenPart).
    void add(const Box& b) {
        if (b.empty()) return;
        std::uint64_t bits = columns(b);
        const int first = b.x0 / TILE_W, last = (b.x1 - 1) / TILE_W;
        for (int r = b.y0 / TILE_H; r <= (b.y1 - 1) / TILE_H; r++) {
            const std::uint64_t fresh = bits & ~rows_[r];
            rows_[r] |= bits;
            const int top = r * TILE_H;
            const int y0 = std::max(b.y0 - top, 0), y1 = std::min(b.y1 - top, TILE_H);
            for (int c = first; c <= last; c++) {
                const int left = c * TILE_W;
                Part part{static_cast<std::uint8_t>(std::max(b.x0 - left, 0)),
                          static_cast<std::uint8_t>(y0),
                          static_cast<std::uint8_t>(std::min(b.x1 - left, TILE_W)),
                          static_cast<std::uint8_t>(y1)};
                Part& p = parts_[r][c];
                p = fresh >> c & 1 ? part : grown(p, part);
            }
        }
    }

    bool touches(const Box& b) const {
        if (b.empty()) return false;
        std::uint64_t bits = columns(b);
        for (int r = b.y0 / TILE_H; r <= (b.y1 - 1) / TILE_H; r++)
            if (rows_[r] & bits) return true;
        return false;
    }

    // The tiles of row `r`, one bit a column from bit 0.
    std::uint64_t row(int r) const { return rows_[r]; }

    // The smallest rectangle that holds every box marked in the block of tiles from column
    // `first` to `last` and row `top` to `bottom`, all of which must be marked.
    Box marked(int first, int last, int top, int bottom) const {
        Box b{640, 480, 0, 0};
        for (int r = top; r <= bottom; r++)
            for (int c = first; c <= last; c++) {
                const Part& p = parts_[r][c];
                b.x0 = std::min(b.x0, c * TILE_W + p.x0);
                b.y0 = std::min(b.y0, r * TILE_H + p.y0);
                b.x1 = std::max(b.x1, c * TILE_W + p.x1);
                b.y1 = std::max(b.y1, r * TILE_H + p.y1);
            }
        return b;
    }

  private:
    // Within one tile, x0, y0 inclusive, x1, y1 exclusive.
    struct Part {
        std::uint8_t x0, y0, x1, y1;
    };
    static Part grown(const Part& a, const Part& b) {
        return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1),
                std::max(a.y1, b.y1)};
    }

    static std::uint64_t columns(const Box& b) {
        int first = b.x0 / TILE_W, last = (b.x1 - 1) / TILE_W;
        std::uint64_t upToLast = last == 63 ? ~0ull : (2ull << last) - 1;
        return upToLast & ~((1ull << first) - 1);
    }

    std::array<std::uint64_t, ROWS> rows_{};
    std::array<std::array<Part, COLUMNS>, ROWS> parts_; // meaningful only where marked
};
