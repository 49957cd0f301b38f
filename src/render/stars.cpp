// The star field: one pixel a star. A pixel within a plain bitmap's clipping rectangle goes
// straight to its row; any other goes through Allegro's clipped pixel calls.
#include <allegro.h>

#include "game/world.h"
#include "render/fast_draw.h"
#include "render/stars.h"

namespace {

bool inClip(BITMAP* b, int x, int y) {
    return plainBitmap(b) && x >= b->cl && x < b->cr && y >= b->ct && y < b->cb;
}

void plot(BITMAP* b, int x, int y, int colour) {
    if (inClip(b, x, y))
        b->line[y][x] = static_cast<unsigned char>(colour);
    else
        putpixel(b, x, y, colour);
}

// getpixel: -1 outside the bitmap, whatever its clipping rectangle.
int pixelAt(BITMAP* b, int x, int y) {
    if (plainBitmap(b) && x >= 0 && x < b->w && y >= 0 && y < b->h) return b->line[y][x];
    return getpixel(b, x, y);
}

} // namespace

void drawStars(BITMAP* target) {
    for (Star& s : stars) {
        s.drawnX = s.x;
        s.drawnY = s.y;
        plot(target, static_cast<int>(s.x), static_cast<int>(s.y), s.colour);
    }
}

void eraseStars(BITMAP* target, BITMAP* source) {
    for (const Star& s : stars) {
        const int x = static_cast<int>(s.drawnX), y = static_cast<int>(s.drawnY);
        plot(target, x, y, pixelAt(source, x, y));
    }
}
