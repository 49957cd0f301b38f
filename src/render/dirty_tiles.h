#pragma once
// The parts of the screen a frame draws anew, kept as a coarse grid of 16 x 8 tiles: one bit a
// tile, one word a tile row. A box marks every tile it reaches, so the grid can only claim
// more than was marked, never less; the renderer relies on exactly that.
#include <algorithm>
#include <array>
#include <cstdint>

// A rectangle of the screen: x0, y0 inclusive, x1, y1 exclusive; empty when x1 <= x0 or
// y1 <= y0.
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool operator==(const Box&) const = default;
};

// The part of a w x h rectangle at (x, y) that lies on the 640 x 480 screen.
constexpr Box screenPart(int x, int y, int w, int h) {
    return {std::max(x, 0), std::max(y, 0), std::min(x + w, 640), std::min(y + h, 480)};
}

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

  private:
    static std::uint64_t columns(const Box& b) {
        int first = b.x0 / TILE_W, last = (b.x1 - 1) / TILE_W;
        std::uint64_t upToLast = last == 63 ? ~0ull : (2ull << last) - 1;
        return upToLast & ~((1ull << first) - 1);
    }

    std::array<std::uint64_t, ROWS> rows_{};
};
