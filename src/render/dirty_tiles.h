#pragma once
// The parts of the screen a frame draws anew, kept as a coarse grid of 16 x 8 tiles: one bit a
// tile, one word a tile row. A box marks every tile it reaches, so the grid can only claim
// more than was marked, never less; the renderer relies on exactly that.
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
        for (int r = b.y0 / TILE_H; r <= (b.y1 - 1) / TILE_H; r++)
            rows_[r] |= bits;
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

  private:
    static std::uint64_t columns(const Box& b) {
        int first = b.x0 / TILE_W, last = (b.x1 - 1) / TILE_W;
        std::uint64_t upToLast = last == 63 ? ~0ull : (2ull << last) - 1;
        return upToLast & ~((1ull << first) - 1);
    }

    std::array<std::uint64_t, ROWS> rows_{};
};
