#include "render/present.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>

#include <array>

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

// Boxes of the backbuffer onto the window at the picture's place, at the window's own scale. A
// hundred boxes a frame, most of them a star's: the bitmaps and the offset are read once, where
// the compiler would read them again after every call into the library.
struct WindowCopy {
    BITMAP* from = backbuffer;
    BITMAP* to = screen;
    int x = pictureFit.x, y = pictureFit.y;
    void operator()(const Box& b) const {
        blit(from, to, b.x0, b.y0, x + b.x0, y + b.y0, b.x1 - b.x0, b.y1 - b.y0);
    }
};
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
        const WindowCopy copy;
        for (int i = 0; i < count; i++)
            if (!boxes[i].empty()) copy(boxes[i]);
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

constexpr int MOST_BOXES =
    DirtyTiles::COLUMNS * DirtyTiles::ROWS / 2 + DirtyTiles::COLUMNS + DirtyTiles::MOST_LONE;
std::array<Box, MOST_BOXES> boxes;

} // namespace

void presentTiles(const DirtyTiles& tiles) {
    if (!scaled) {
        // At the window's own scale each box goes to the window as soon as it is found; the
        // screen is locked only once there is something to copy.
        const WindowCopy copy;
        bool locked = false;
        tiles.eachBlock([&](const Box& b) {
            if (!locked) acquire_bitmap(copy.to), locked = true;
            copy(b);
        });
        if (!locked && tiles.loneCount() > 0) acquire_bitmap(copy.to), locked = true;
        tiles.eachLoneBox(copy);
        if (locked) release_bitmap(copy.to);
        return;
    }
    int count = 0;
    auto keep = [&](const Box& b) { boxes[count++] = b; };
    tiles.eachBlock(keep);
    tiles.eachLoneBox(keep);
    if (count > 0) presentBoxes(boxes.data(), count);
}
