#pragma once
// The parts of the screen a frame draws anew, kept as a coarse grid of 16 x 8 tiles: one bit a
// tile, one word a tile row. A box marks every tile it reaches, so the grid can only claim
// more than was marked, never less; the renderer relies on exactly that.
//
// What is copied to the window is kept apart from that. A box within a single tile (a spark)
// keeps which of the tile's pixel columns and lines it covers, so that the copy can leave out
// the rest; larger boxes claim their tiles whole. A lone box (a star's old and new pixel) marks
// its tiles like any box but is copied as itself: a hundred stars move every tick, scattered
// over as many tiles, and every pixel copied to the window is converted and copied again by X.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "render/box.h"

class DirtyTiles {
  public:
    static constexpr int TILE_W = 16, TILE_H = 8;
    static constexpr int COLUMNS = 640 / TILE_W, ROWS = 480 / TILE_H;
    // So that a row's columns, or the rows, up to the last one are 2^(last+1)-1.
    static_assert(COLUMNS < 64 && ROWS < 64);
    // Lone boxes kept as such: one or two for each star. More claim their tiles whole.
    static constexpr int MOST_LONE = 256;

    // Only the parts of tiles that were marked can hold anything: those are cleared one by
    // one, which with a spark in a row is far less than the whole row.
    void clear() {
        for (std::uint64_t rows = smallRows_; rows; rows &= rows - 1) {
            const int r = std::countr_zero(rows);
            for (std::uint64_t tiles = blocks_[r]; tiles; tiles &= tiles - 1)
                parts_[r][std::countr_zero(tiles)] = Part{};
        }
        rows_.fill(0);
        blocks_.fill(0);
        whole_.fill(0);
        smallRows_ = 0;
        loneCount_ = 0;
    }

    // `b` must lie on the screen (see screenPart).
    void add(const Box& b) {
        if (b.empty()) return;
        const int first = column(b.x0), last = column(b.x1 - 1);
        const int top = tileRow(b.y0), bottom = tileRow(b.y1 - 1);
        const std::uint64_t bits = span(first, last);
        if (first == last && top == bottom) { // a spark: only its own pixels
            rows_[top] |= bits;
            blocks_[top] |= bits;
            smallRows_ |= 1ull << top;
            Part& p = parts_[top][first];
            p.columns |= static_cast<std::uint16_t>((0xffffu << (b.x0 - first * TILE_W)) &
                                                    (0xffffu >> (first * TILE_W + TILE_W - b.x1)));
            p.lines |= static_cast<std::uint8_t>((0xffu << (b.y0 - top * TILE_H)) &
                                                 (0xffu >> (top * TILE_H + TILE_H - b.y1)));
            return;
        }
        claimWhole(bits, top, bottom); // anything larger
    }

    // A small box copied to the window as itself: a star's. It must lie on the screen and be
    // no wider and no taller than a tile, so that it reaches two tiles at most each way.
    void addLone(const Box& b) {
        const std::uint64_t bits = columns(b);
        const int top = tileRow(b.y0), bottom = tileRow(b.y1 - 1);
        if (loneCount_ == MOST_LONE) {
            claimWhole(bits, top, bottom);
            return;
        }
        for (int r = top; r <= bottom; r++)
            rows_[r] |= bits;
        lone_[loneCount_++] = b;
    }

    void addPixel(int x, int y) { addLone({x, y, x + 1, y + 1}); }

    // The same for pixels x0 to x1 - 1 of line y, a star that drifted along its line: no wider
    // than a tile, so that its first and last column are all the columns it reaches.
    void addLoneLine(int x0, int x1, int y) {
        const std::uint64_t bits = (1ull << column(x0)) | (1ull << column(x1 - 1));
        const int r = tileRow(y);
        if (loneCount_ == MOST_LONE) {
            claimWhole(bits, r, r);
            return;
        }
        rows_[r] |= bits;
        lone_[loneCount_++] = {x0, y, x1, y + 1};
    }

    bool touches(const Box& b) const {
        if (b.empty()) return false;
        std::uint64_t bits = columns(b);
        for (int r = tileRow(b.y0), bottom = tileRow(b.y1 - 1); r <= bottom; r++)
            if (rows_[r] & bits) return true;
        return false;
    }

    // The part of `b` within the smallest block of tiles that holds every marked tile it
    // touches; empty when it touches none.
    Box markedPart(const Box& b) const {
        if (b.empty()) return {};
        const std::uint64_t bits = columns(b);
        std::uint64_t across = 0;
        int top = -1, bottom = -1;
        for (int r = tileRow(b.y0), last = tileRow(b.y1 - 1); r <= last; r++) {
            const std::uint64_t m = rows_[r] & bits;
            if (!m) continue;
            if (top < 0) top = r;
            bottom = r;
            across |= m;
        }
        if (top < 0) return {};
        return {std::max(b.x0, std::countr_zero(across) * TILE_W), std::max(b.y0, top * TILE_H),
                std::min(b.x1, static_cast<int>(std::bit_width(across)) * TILE_W),
                std::min(b.y1, (bottom + 1) * TILE_H)};
    }

    // Whether the tile of the pixel (x, y), which must be on the screen, is marked.
    bool touchesPixel(int x, int y) const { return rows_[tileRow(y)] >> column(x) & 1; }

    // The tiles of row `r` that boxes marked, one bit a column from bit 0: the window gets them
    // by blocks (see marked()).
    std::uint64_t blockRow(int r) const { return blocks_[r]; }

    int loneCount() const { return loneCount_; }

    // Calls `copy(box)` for each lone box that blocks of tiles do not cover whole; one in a tile
    // with only small boxes may be copied twice, which costs a little and changes nothing.
    template <class Copy> void eachLoneBox(Copy&& copy) const {
        // Till an end worked out once: `copy` may write anywhere, as far as the compiler knows.
        for (const Box *at = lone_.data(), *end = at + loneCount_; at != end; at++) {
            const Box& b = *at;
            // Covered whole when the tiles of its four corners are whole.
            if (!(whole_[tileRow(b.y0)] >> column(b.x0) & 1) ||
                !(whole_[tileRow(b.y1 - 1)] >> column(b.x1 - 1) & 1) ||
                !(whole_[tileRow(b.y0)] >> column(b.x1 - 1) & 1) ||
                !(whole_[tileRow(b.y1 - 1)] >> column(b.x0) & 1))
                copy(b);
        }
    }

    // Calls `take(box)` for each block of marked tiles, cut down to what was marked in it (see
    // marked()): a run of neighbouring tiles in a row, joined with the same run in the rows
    // below it, from the top down and from the left in each row where blocks end.
    template <class Take> void eachBlock(Take&& take) const {
        std::array<int, COLUMNS> since; // the row where the run open up to a column began
        std::uint64_t above = 0;        // the row above's tiles
        // Up to the empty row below the screen, where every run still open ends.
        for (int r = 0; r <= ROWS; r++) {
            const std::uint64_t bits = blocks_[r];
            if (bits == above) continue; // every open run goes on
            // A run with no change in it or beside it is the same in both rows and goes on;
            // every other run of the row above ends, and every other run of this one begins.
            const std::uint64_t changed = bits ^ above;
            const std::uint64_t near = changed | changed << 1 | changed >> 1;
            const std::uint64_t startsAbove = above & ~(above << 1);
            for (std::uint64_t ends = above & near; ends;) {
                const int at = lowest(ends);
                const int first = highest(startsAbove & ((2ull << at) - 1));
                const int last = at + lowest(~(above >> at)) - 1;
                take(marked(first, last, since[last], r - 1));
                ends &= ~0ull << (last + 1);
            }
            for (std::uint64_t begins = bits & near; begins;) {
                const int last = lowest(begins) + lowest(~(bits >> lowest(begins))) - 1;
                since[last] = r;
                begins &= ~0ull << (last + 1);
            }
            above = bits;
        }
    }

    // The smallest rectangle that holds every box marked in the block of tiles from column
    // `first` to `last` and row `top` to `bottom`, all of which boxes must have marked. Its left
    // edge lies in the first column and its top in the top row, and so on, as every tile of the
    // block holds something.
    Box marked(int first, int last, int top, int bottom) const {
        // With no small boxes in its rows, every tile of the block was claimed whole.
        if (!(smallRows_ & span(top, bottom)))
            return {first * TILE_W, top * TILE_H, (last + 1) * TILE_W, (bottom + 1) * TILE_H};
        return markedSmall(first, last, top, bottom);
    }

  private:
    // What marked() reports of a block with small boxes in some of its rows.
    Box markedSmall(int first, int last, int top, int bottom) const {
        const std::uint64_t rows = span(top, bottom), small = smallRows_ & rows;
        if (first == last && top == bottom && !(whole_[top] >> first & 1)) { // a spark's tile
            const Part& p = parts_[top][first];
            return {first * TILE_W + std::countr_zero(static_cast<unsigned>(p.columns)),
                    top * TILE_H + std::countr_zero(static_cast<unsigned>(p.lines)),
                    first * TILE_W + static_cast<int>(std::bit_width(p.columns)),
                    top * TILE_H + static_cast<int>(std::bit_width(p.lines))};
        }
        // In a row without small boxes every tile of the block was claimed whole, so it
        // reaches both side edges.
        unsigned leftmost = small == rows ? 0 : 0xffffu, rightmost = leftmost;
        for (std::uint64_t left = small; left; left &= left - 1) {
            const int r = std::countr_zero(left);
            leftmost |= whole_[r] >> first & 1 ? 0xffffu : parts_[r][first].columns;
            rightmost |= whole_[r] >> last & 1 ? 0xffffu : parts_[r][last].columns;
        }
        const std::uint64_t block = span(first, last);
        return {first * TILE_W + std::countr_zero(leftmost),
                top * TILE_H + std::countr_zero(lines(top, block)),
                last * TILE_W + static_cast<int>(std::bit_width(rightmost)),
                bottom * TILE_H + static_cast<int>(std::bit_width(lines(bottom, block)))};
    }

    // Within one tile, a bit for each pixel column and each line that the small boxes marked
    // there cover; only the outermost set bits matter. Tiles a larger box reached are whole.
    struct Part {
        std::uint16_t columns = 0;
        std::uint8_t lines = 0;
    };

    // The lines covered in the tiles `block` of row `r`, all of them marked.
    unsigned lines(int r, std::uint64_t block) const {
        if (block & whole_[r]) return 0xffu;
        unsigned m = 0;
        for (std::uint64_t small = block; small; small &= small - 1)
            m |= parts_[r][std::countr_zero(small)].lines;
        return m;
    }

    // Marks the tiles `bits` of rows top to bottom, to go whole to the window.
    void claimWhole(std::uint64_t bits, int top, int bottom) {
        for (int r = top; r <= bottom; r++)
            rows_[r] |= bits, blocks_[r] |= bits, whole_[r] |= bits;
    }

    // The column and the row of tiles of a pixel on the screen.
    static int column(int x) { return static_cast<int>(static_cast<unsigned>(x) / TILE_W); }
    static int tileRow(int y) { return static_cast<int>(static_cast<unsigned>(y) / TILE_H); }

    // The lowest and the highest set bit of a word that has one.
    static int lowest(std::uint64_t bits) { return __builtin_ctzll(bits); }
    static int highest(std::uint64_t bits) { return 63 - __builtin_clzll(bits); }

    // The bits of columns first to last.
    static std::uint64_t span(int first, int last) {
        return ((2ull << last) - 1) & ~((1ull << first) - 1);
    }

    static std::uint64_t columns(const Box& b) { return span(column(b.x0), column(b.x1 - 1)); }

    std::array<std::uint64_t, ROWS> rows_{};       // every mark
    std::array<std::uint64_t, ROWS + 1> blocks_{}; // the marks of boxes; the last row stays empty
    std::array<std::uint64_t, ROWS> whole_{};
    std::uint64_t smallRows_ = 0; // the rows whose parts hold anything
    std::array<std::array<Part, COLUMNS>, ROWS> parts_;
    std::array<Box, MOST_LONE> lone_;
    int loneCount_ = 0;
};
