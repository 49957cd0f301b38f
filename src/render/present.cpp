#include "render/present.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>

#include "frame/picture_fit.h"
#include "frame/resources.h"
#include "frame/window_flush.h"
#include "frame/window_pixels.h"
#include "render/scaled_copy.h"

namespace {
// At a scale above 1 the picture is widened straight into the window's own rows where those may
// be written (frame/window_pixels.h): each game row widened once into the first of its s rows
// and copied to the others, and the window system told of each box once. Elsewhere it is widened
// into `scaled`, backbuffer at the window's scale whose rows come in sets of s sharing memory,
// and blitted to the window a box at a time. Either way in the window's depth: 32 bits on a
// true-colour display, where the palette look-up is done once a game pixel instead of by a
// conversion once a window pixel; 8 bits for the 8-bit window (X11 converts what it is given).
BITMAP* scaled = nullptr;
bool inPlace = false;

// Whether the whole picture at pictureFit lies inside `screen`: the widening writes rows without
// clipping.
bool pictureInsideScreen() {
    const PictureFit& f = pictureFit;
    return screen && f.x >= 0 && f.y >= 0 && f.x + GAME_W * f.scale <= screen->w &&
           f.y + GAME_H * f.scale <= screen->h;
}

// Box b of backbuffer widened into `to` with the picture's top left corner at (x, y).
void widen(BITMAP* to, const Box& b, int s, int x, int y) {
    if (bitmap_color_depth(to) == 32)
        // The colours of the palette as Allegro's own 8-to-32-bit copy takes them.
        scaleBoxInto32(backbuffer, to, b, s, _palette_expansion_table(32), x, y);
    else
        scaleBoxInto(backbuffer, to, b, s, x, y);
}
} // namespace

bool preparePresent() {
    const int s = pictureFit.scale;
    if (scaled) destroy_bitmap(scaled);
    scaled = nullptr;
    inPlace = false;
    if (s == 1) return true;
    const int depth = screen && bitmap_color_depth(screen) == 32 ? 32 : 8;
    inPlace = bitmap_color_depth(screen) == depth && windowRowsWritable() && pictureInsideScreen();
    if (inPlace) return true;
    scaled = createRowSharingBitmap(depth, s);
    return scaled != nullptr;
}

void presentBoxes(const Box* boxes, int count) {
    const PictureFit& fit = pictureFit;
    const bool direct = inPlace && pictureInsideScreen();
    const int s = scaled || direct ? fit.scale : 1;
    acquire_bitmap(screen);
    if (s == 1) {
        for (int i = 0; i < count; i++) {
            const Box& b = boxes[i];
            if (!b.empty())
                blit(backbuffer, screen, b.x0, b.y0, fit.x + b.x0, fit.y + b.y0, b.x1 - b.x0,
                     b.y1 - b.y0);
        }
        release_bitmap(screen);
        flushWindow();
        return;
    }
    for (int i = 0; i < count; i++) {
        const Box& b = boxes[i];
        if (b.empty()) continue;
        const int x = fit.x + b.x0 * s, y = fit.y + b.y0 * s;
        const int w = (b.x1 - b.x0) * s, h = (b.y1 - b.y0) * s;
        if (direct) {
            widen(screen, b, s, fit.x, fit.y);
            windowRowsWritten(x, y, w, h);
        } else {
            widen(scaled, b, s, 0, 0);
            blit(scaled, screen, b.x0 * s, b.y0 * s, x, y, w, h);
        }
    }
    release_bitmap(screen);
    flushWindow();
}
