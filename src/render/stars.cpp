// The star field: single pixels, so each one is restored by itself rather than by a rectangle.
// Both loops go straight to the rows of a plain memory bitmap; a star outside it, or any other
// kind of bitmap, takes Allegro's clipped pixel calls.
#include "game/world.h"
#include "render/render.h"

namespace {

bool plainAndInside(BITMAP* b, int x, int y) {
    return is_memory_bitmap(b) && bitmap_color_depth(b) == 8 && x >= b->cl && x < b->cr &&
           y >= b->ct && y < b->cb;
}

} // namespace

void drawStars(BITMAP* target) {
    for (Star& s : stars) {
        s.drawnX = s.x;
        s.drawnY = s.y;
        int x = static_cast<int>(s.x);
        int y = static_cast<int>(s.y);
        if (plainAndInside(target, x, y))
            target->line[y][x] = static_cast<unsigned char>(s.colour);
        else
            putpixel(target, x, y, s.colour);
    }
}

void eraseStars(BITMAP* target, BITMAP* source) {
    for (const Star& s : stars) {
        int x = static_cast<int>(s.drawnX);
        int y = static_cast<int>(s.drawnY);
        if (plainAndInside(target, x, y) && plainAndInside(source, x, y))
            target->line[y][x] = source->line[y][x];
        else
            putpixel(target, x, y, getpixel(source, x, y));
    }
}
