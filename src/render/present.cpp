#include "render/present.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>

#include "frame/picture_fit.h"
#include "frame/resources.h"
#include "frame/window_flush.h"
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
        if (bitmap_color_depth(scaled) == 32)
            // The colours of the palette as Allegro's own 8-to-32-bit copy takes them.
            scaleBoxInto32(backbuffer, scaled, b, s, _palette_expansion_table(32));
        else
            scaleBoxInto(backbuffer, scaled, b, s);
        blit(scaled, screen, b.x0 * s, b.y0 * s, fit.x + b.x0 * s, fit.y + b.y0 * s,
             (b.x1 - b.x0) * s, (b.y1 - b.y0) * s);
    }
    release_bitmap(screen);
    flushWindow();
}
