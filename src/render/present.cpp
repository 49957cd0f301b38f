#include "render/present.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>

#include <array>
#include <bit>
#include <utility>

#include "frame/picture_fit.h"
#include "frame/resources.h"
#include "render/dirty_tiles.h"
#include "render/scaled_copy.h"

namespace {
// backbuffer at the window's scale, made once, when the scale is known; its rows come in sets
// of s sharing memory, so each row is widened once. In the window's depth: 32 bits for the game's
// window on a true-colour display, where the palette look-up is done once a game pixel instead
// of by a conversion once a window pixel; 8 bits for the 8-bit window (X11 converts what is
// copied to it). Blitted to the window a box at a time, so that X is told of each box once.
BITMAP* scaled = nullptr;
} // namespace

bool preparePresent() {
    const int s = pictureFit.scale;
    if (scaled) destroy_bitmap(scaled);
    scaled = nullptr;
    if (s == 1) return true;
    const int depth = screen && bitmap_color_depth(screen) == 32 ? 32 : 8;
    scaled = createRowSharingBitmap(depth, s);
    return scaled != nullptr;
}

void presentBoxes(const Box* boxes, int count) {
    const PictureFit& fit = pictureFit;
    const int s = scaled ? fit.scale : 1;
    acquire_bitmap(screen);
    if (s == 1) {
        // A hundred boxes a frame, most of them a star's: the bitmaps and the offset are read
        // once, where the compiler would read them again after every call into the library.
        BITMAP* const from = backbuffer;
        BITMAP* const to = screen;
        const int x = fit.x, y = fit.y;
        for (int i = 0; i < count; i++) {
            const Box& b = boxes[i];
            if (!b.empty())
                blit(from, to, b.x0, b.y0, x + b.x0, y + b.y0, b.x1 - b.x0, b.y1 - b.y0);
        }
        release_bitmap(screen);
        return;
    }
    for (int i = 0; i < count; i++) {
        const Box& b = boxes[i];
        if (b.empty()) continue;
        if (bitmap_color_depth(scaled) == 32)
            // The colours of the palette as Allegro's own 8-to-32-bit copy takes them.
            scaleBoxInto32(backbuffer, scaled, b, s, _palette_expansion_table(32));
        else
            scaleBoxInto(backbuffer, scaled, b, s);
        blit(scaled, screen, b.x0 * s, b.y0 * s, fit.x + b.x0 * s, fit.y + b.y0 * s,
             (b.x1 - b.x0) * s, (b.y1 - b.y0) * s);
    }
    release_bitmap(screen);
}

namespace {

// A run of marked tiles in one row; a run of the row below with the same columns continues it.
struct Run {
    int first, last; // columns, inclusive
    int since;       // the row where the run began
};

constexpr int MOST_BOXES =
    DirtyTiles::COLUMNS * DirtyTiles::ROWS / 2 + DirtyTiles::COLUMNS + DirtyTiles::MOST_LONE;
std::array<Box, MOST_BOXES> boxes;

} // namespace

void presentTiles(const DirtyTiles& tiles) {
    // Of a block of tiles, only the part where something was drawn.
    auto tileBox = [&](const Run& run, int lastRow) {
        return tiles.marked(run.first, run.last, run.since, lastRow);
    };
    int count = 0;
    // The runs of the row above that are still open, and the runs of this row; they swap
    // places after each row.
    std::array<Run, DirtyTiles::COLUMNS> runsA, runsB;
    Run* open = runsA.data();
    Run* next = runsB.data();
    int openCount = 0;
    std::uint64_t above = 0; // the row above's tiles
    for (int r = 0; r <= DirtyTiles::ROWS; r++) {
        std::uint64_t bits = r < DirtyTiles::ROWS ? tiles.blockRow(r) : 0;
        // The same tiles as the row above: every open run goes on, and nothing else changes.
        if (bits == above) continue;
        above = bits;
        int nextCount = 0;
        int o = 0;
        while (bits) {
            int first = std::countr_zero(bits);
            int last = first + std::countr_one(bits >> first) - 1;
            bits &= ~0ull << (last + 1); // a row has fewer than 64 columns
            // Runs above that end before this one are finished.
            while (o < openCount && open[o].last < first)
                boxes[count++] = tileBox(open[o], r - 1), o++;
            int since = r;
            if (o < openCount && open[o].first == first && open[o].last == last) {
                since = open[o].since;
                o++;
            } else if (o < openCount && open[o].first <= last) {
                // An overlapping run of another width: the one above ends here.
                boxes[count++] = tileBox(open[o], r - 1);
                o++;
            }
            next[nextCount++] = {first, last, since};
        }
        while (o < openCount)
            boxes[count++] = tileBox(open[o], r - 1), o++;
        std::swap(open, next);
        openCount = nextCount;
    }
    tiles.eachLoneBox([&](const Box& b) { boxes[count++] = b; });
    if (count > 0) presentBoxes(boxes.data(), count);
}
