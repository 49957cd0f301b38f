// The grid of changed tiles a frame copies to the window by. A star's pixel marks its tile as
// its one-pixel box would, but is copied as itself; it must never be left out of the copy. The
// grid is cleared between frames, and what a block of tiles reports must be the bounds of what
// this frame marked there, nothing of the frame before.
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "render/dirty_tiles.h"

namespace {

using Tiles = DirtyTiles;

std::string show(const Box& b) {
    return "{" + std::to_string(b.x0) + "," + std::to_string(b.y0) + "," + std::to_string(b.x1) +
           "," + std::to_string(b.y1) + "}";
}

// Every row of tiles, and for each tile boxes marked what it reports alone, then the lone pixels
// copied by themselves, as text to compare.
std::string state(const Tiles& t) {
    std::string s;
    for (int r = 0; r < Tiles::ROWS; r++) {
        std::uint64_t bits = t.blockRow(r);
        if (!bits) continue;
        s += "row " + std::to_string(r) + ":";
        for (int c = 0; c < Tiles::COLUMNS; c++)
            if (bits >> c & 1) s += " " + std::to_string(c) + show(t.marked(c, c, r, r));
        s += "\n";
    }
    t.eachLoneBox([&](const Box& b) { s += "lone " + show(b) + "\n"; });
    return s;
}

// The pixels the window is sent: each block tile's reported box and each lone pixel.
std::vector<bool> copied(const Tiles& t) {
    std::vector<bool> at(640 * 480);
    auto fill = [&](const Box& b) {
        for (int y = b.y0; y < b.y1; y++)
            for (int x = b.x0; x < b.x1; x++)
                at[y * 640 + x] = true;
    };
    for (int r = 0; r < Tiles::ROWS; r++)
        for (int c = 0; c < Tiles::COLUMNS; c++)
            if (t.blockRow(r) >> c & 1) fill(t.marked(c, c, r, r));
    t.eachLoneBox(fill);
    return at;
}

struct Point {
    int x, y;
};

// Pixels at the screen's corners and edges, at each corner of a tile and inside one, and
// groups that share a tile.
const std::vector<std::vector<Point>> PIXEL_GROUPS = {
    {{0, 0}},
    {{639, 479}},
    {{639, 0}},
    {{0, 479}},
    {{15, 7}},
    {{16, 8}},
    {{17, 9}},
    {{320, 241}},
    {{1, 478}},
    {{3, 2}, {12, 6}},
    {{12, 6}, {3, 2}, {7, 7}},
    {{100, 100}, {101, 100}, {100, 101}},
    {{31, 15}, {32, 16}, {47, 23}},
};

TEST(DirtyTilesTest, APixelMarksItsTileAsItsBoxDoesAndIsCopiedAsItself) {
    for (const auto& group : PIXEL_GROUPS) {
        // Alone, and over a larger box that already claims some tiles whole.
        for (bool overLarge : {false, true}) {
            Tiles byBox, byPixel;
            if (overLarge) {
                byBox.add({0, 0, 40, 20});
                byPixel.add({0, 0, 40, 20});
            }
            for (const Point& p : group) {
                byBox.add({p.x, p.y, p.x + 1, p.y + 1});
                byPixel.addPixel(p.x, p.y);
            }
            std::string where = "first pixel " + std::to_string(group[0].x) + "," +
                                std::to_string(group[0].y) + (overLarge ? " over a box" : "");
            for (int y = 0; y < 480; y += Tiles::TILE_H)
                for (int x = 0; x < 640; x += Tiles::TILE_W) {
                    Box tile{x, y, x + Tiles::TILE_W, y + Tiles::TILE_H};
                    ASSERT_EQ(byPixel.touches(tile), byBox.touches(tile))
                        << where << ", tile at " << x << "," << y;
                    ASSERT_EQ(byPixel.touchesPixel(x, y), byBox.touches(tile))
                        << where << ", tile at " << x << "," << y;
                }
            // Every pixel goes to the window, and nothing the boxes would not have sent.
            std::vector<bool> sent = copied(byPixel), sentByBox = copied(byBox);
            for (const Point& p : group)
                EXPECT_TRUE(sent[p.y * 640 + p.x]) << where << ": " << p.x << "," << p.y;
            for (int i = 0; i < 640 * 480; i++)
                if (sent[i] && !sentByBox[i])
                    ADD_FAILURE() << where << ": sends " << i % 640 << "," << i / 640;
        }
    }
}

// A star's box across tile borders, with all but one of its four tiles claimed whole by larger
// boxes: the part in the fourth still reaches the window, whichever tile that is.
TEST(DirtyTilesTest, ALoneBoxPartlyInWholeTilesIsStillCopied) {
    const Box star{30, 6, 33, 10}; // tiles (1, 0), (2, 0), (1, 1), (2, 1)
    // Each two tiles wide, as a box within one tile keeps only its own pixels.
    const Box tiles[] = {{0, 0, 32, 8}, {32, 0, 64, 8}, {0, 8, 32, 16}, {32, 8, 64, 16}};
    for (int open = 0; open < 4; open++) {
        Tiles t;
        for (int i = 0; i < 4; i++)
            if (i != open) t.add(tiles[i]);
        t.addLone(star);
        std::vector<bool> sent = copied(t);
        for (int y = star.y0; y < star.y1; y++)
            for (int x = star.x0; x < star.x1; x++)
                EXPECT_TRUE(sent[y * 640 + x]) << "open tile " << open << ": " << x << "," << y;
    }
}

// A star's box along its line, given by its first and last column, is the lone box of those
// pixels: the same tiles, the same copy, also across tile borders, over tiles a larger box
// claimed, and once the lone boxes run out.
TEST(DirtyTilesTest, ABoxAlongALineIsTheLoneBoxOfItsPixels) {
    const Box lines[] = {{0, 0, 1, 1},         {14, 7, 17, 8},       {15, 3, 17, 4},
                         {16, 9, 19, 10},      {637, 479, 640, 480}, {30, 8, 33, 9},
                         {100, 250, 101, 251}, {318, 100, 321, 101}};
    for (const Box& b : lines)
        for (int before : {0, 1, 2}) { // nothing, a larger box, all the lone boxes kept
            Tiles byLine, byLone;
            for (Tiles* t : {&byLine, &byLone}) {
                if (before == 1) t->add({0, 0, 40, 20});
                if (before == 2)
                    for (int i = 0; i < Tiles::MOST_LONE; i++)
                        t->addPixel((i * 37) % 640, 300 + i % 100);
            }
            byLine.addLoneLine(b.x0, b.x1, b.y0);
            byLone.addLone(b);
            ASSERT_EQ(state(byLine), state(byLone)) << show(b) << " after " << before;
            for (int y = 0; y < 480; y += Tiles::TILE_H)
                for (int x = 0; x < 640; x += Tiles::TILE_W)
                    ASSERT_EQ(byLine.touchesPixel(x, y), byLone.touchesPixel(x, y))
                        << show(b) << " after " << before << ", tile at " << x << "," << y;
        }
}

// More pixels than the grid keeps lone still all reach the window.
TEST(DirtyTilesTest, PixelsBeyondWhatIsKeptLoneAreStillCopied) {
    Tiles t;
    std::vector<Point> all;
    for (int i = 0; i < Tiles::MOST_LONE + 40; i++)
        all.push_back({(i * 37) % 640, (i * 53) % 480});
    for (const Point& p : all)
        t.addPixel(p.x, p.y);
    std::vector<bool> sent = copied(t);
    for (const Point& p : all)
        EXPECT_TRUE(sent[p.y * 640 + p.x]) << p.x << "," << p.y;
}

// What one tile or a block of tiles reports: the bounds of the boxes marked in it, or the whole
// tile where a larger box reached it.
struct MarkedCase {
    const char* name;
    std::vector<Box> boxes;
    int first, last, top, bottom; // the block asked about
    Box expected;
};

TEST(DirtyTilesTest, ABlockReportsTheBoundsOfWhatWasMarkedInIt) {
    const std::vector<MarkedCase> cases = {
        {"one pixel", {{5, 3, 6, 4}}, 0, 0, 0, 0, {5, 3, 6, 4}},
        {"two pixels", {{5, 3, 6, 4}, {9, 1, 10, 2}}, 0, 0, 0, 0, {5, 1, 10, 4}},
        {"a small box", {{18, 9, 22, 12}}, 1, 1, 1, 1, {18, 9, 22, 12}},
        {"the last pixel of the screen",
         {{639, 479, 640, 480}},
         39,
         39,
         59,
         59,
         {639, 479, 640, 480}},
        {"a larger box claims its tiles whole", {{20, 10, 40, 20}}, 1, 2, 1, 2, {16, 8, 48, 24}},
        {"a pixel in a tile a larger box claimed",
         {{20, 10, 40, 20}, {17, 9, 18, 10}},
         1,
         1,
         1,
         1,
         {16, 8, 32, 16}},
        {"pixels in a row of tiles", {{3, 2, 4, 3}, {20, 5, 21, 6}}, 0, 1, 0, 0, {3, 2, 21, 6}},
        // Rows that larger boxes claimed whole and rows with only small boxes in one block.
        {"pixels below a row a larger box claimed",
         {{16, 8, 48, 16}, {20, 18, 21, 19}, {40, 20, 42, 22}},
         1,
         2,
         1,
         2,
         {16, 8, 48, 22}},
        {"pixels between rows larger boxes claimed",
         {{16, 8, 48, 16}, {16, 24, 48, 32}, {20, 18, 21, 19}, {40, 20, 42, 22}},
         1,
         2,
         1,
         3,
         {16, 8, 48, 32}},
        {"pixels in every row, one tile claimed whole",
         {{19, 10, 20, 11}, {44, 12, 45, 13}, {21, 17, 22, 18}, {32, 16, 48, 32}},
         1,
         2,
         1,
         2,
         {19, 10, 48, 24}},
    };
    for (const MarkedCase& c : cases) {
        Tiles t;
        for (const Box& b : c.boxes)
            t.add(b);
        EXPECT_EQ(show(t.marked(c.first, c.last, c.top, c.bottom)), show(c.expected)) << c.name;
    }
}

// The blocks the window gets: each a run of neighbouring marked tiles in a row, joined with the
// same run (the same first and last column) in the rows next to it. Every marked tile goes in
// exactly one block, and no block could be taken further down or up.
using Grid = std::array<std::array<bool, Tiles::COLUMNS>, Tiles::ROWS>;

void expectBlocksOf(const Grid& marked, const std::string& where) {
    Tiles t;
    // A tile's own box is a small box that covers it, so a block's box is its tiles.
    for (int r = 0; r < Tiles::ROWS; r++)
        for (int c = 0; c < Tiles::COLUMNS; c++)
            if (marked[r][c])
                t.add(boxAt(c * Tiles::TILE_W, r * Tiles::TILE_H, Tiles::TILE_W, Tiles::TILE_H));
    auto at = [&](int r, int c) {
        return r >= 0 && r < Tiles::ROWS && c >= 0 && c < Tiles::COLUMNS && marked[r][c];
    };
    // Whether row r holds the run from first to last, neither side of it marked.
    auto hasRun = [&](int r, int first, int last) {
        if (at(r, first - 1) || at(r, last + 1)) return false;
        for (int c = first; c <= last; c++)
            if (!at(r, c)) return false;
        return true;
    };
    Grid sent{};
    t.eachBlock([&](const Box& b) {
        ASSERT_TRUE(b.x0 % Tiles::TILE_W == 0 && b.x1 % Tiles::TILE_W == 0 &&
                    b.y0 % Tiles::TILE_H == 0 && b.y1 % Tiles::TILE_H == 0 && !b.empty())
            << where << ": " << show(b);
        const int first = b.x0 / Tiles::TILE_W, last = b.x1 / Tiles::TILE_W - 1;
        const int top = b.y0 / Tiles::TILE_H, bottom = b.y1 / Tiles::TILE_H - 1;
        for (int r = top; r <= bottom; r++) {
            EXPECT_TRUE(hasRun(r, first, last)) << where << ": " << show(b) << " in row " << r;
            for (int c = first; c <= last; c++) {
                EXPECT_FALSE(sent[r][c]) << where << ": tile " << c << "," << r << " sent twice";
                sent[r][c] = true;
            }
        }
        EXPECT_FALSE(hasRun(top - 1, first, last)) << where << ": " << show(b) << " goes on up";
        EXPECT_FALSE(hasRun(bottom + 1, first, last))
            << where << ": " << show(b) << " goes on down";
    });
    for (int r = 0; r < Tiles::ROWS; r++)
        for (int c = 0; c < Tiles::COLUMNS; c++)
            EXPECT_EQ(sent[r][c], marked[r][c]) << where << ": tile " << c << "," << r;
}

struct BlockCase {
    const char* name;
    std::vector<std::string> rows; // '#' a marked tile
};

TEST(DirtyTilesTest, BlocksAreRunsOfTilesJoinedWithTheSameRunsBelow) {
    const std::vector<BlockCase> cases = {
        {"one tile", {"#"}},
        {"equal runs", {"###", "###", "###"}},
        {"a run that widens", {"##.", "###"}},
        {"a run that narrows on the left", {"###", ".##"}},
        {"a run that moves", {"##..", ".##."}},
        {"two runs that join and part", {"##.##", "#####", "##.##"}},
        {"equal runs apart", {"##", "..", "##"}},
        {"one of two runs goes on", {"##.##", "##.#.", "##..."}},
        {"a staircase", {"#...", "##..", "###.", "####"}},
        {"a run next to a column", {"#.#", "#.#", "###", "#.#"}},
    };
    for (const BlockCase& c : cases) {
        const int height = static_cast<int>(c.rows.size());
        const int width = static_cast<int>(c.rows[0].size());
        // At the top left, in the middle, and against the last row and column of the screen.
        const std::pair<int, int> places[] = {
            {0, 0}, {7, 20}, {Tiles::ROWS - height, Tiles::COLUMNS - width}};
        for (auto [top, left] : places) {
            Grid g{};
            for (int r = 0; r < height; r++)
                for (int x = 0; x < width; x++)
                    g[top + r][left + x] = c.rows[r][x] == '#';
            expectBlocksOf(g, std::string(c.name) + " at row " + std::to_string(top));
        }
    }
    // And grids of scattered tiles, thin and dense.
    std::uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u, seed >> 8; };
    for (int i = 0; i < 60; i++) {
        Grid g{};
        const unsigned density = 1 + i % 6; // in sevenths
        for (auto& row : g)
            for (bool& tile : row)
                tile = next() % 7 < density;
        expectBlocksOf(g, "grid " + std::to_string(i));
    }
}

// The last frame's small boxes, in a tile that a larger box then claimed too, must not widen
// what this frame reports for that tile.
TEST(DirtyTilesTest, ClearingForgetsEverythingTheLastFrameMarked) {
    Tiles t;
    t.addPixel(3, 2);
    t.add({12, 6, 14, 8});
    t.add({0, 0, 40, 20}); // over the tile of the two above
    t.addPixel(200, 300);
    t.clear();
    EXPECT_EQ(state(t), "");
    EXPECT_FALSE(t.touches({0, 0, 640, 480}));
    t.addPixel(8, 4);
    t.add({3, 2, 4, 3});
    t.add({201, 301, 202, 302});
    EXPECT_EQ(state(t), "row 0: 0{3,2,4,3}\nrow 37: 12{201,301,202,302}\nlone {8,4,9,5}\n");
}

} // namespace
