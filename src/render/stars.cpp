// The star field: single pixels, so each one is restored by itself rather than by a rectangle.
#include "game/world.h"
#include "render/render.h"

void drawStars(BITMAP* target) {
    for (Star& s : stars) {
        s.drawnX = s.x;
        s.drawnY = s.y;
        putpixel(target, static_cast<int>(s.x), static_cast<int>(s.y), s.colour);
    }
}

void eraseStars(BITMAP* target, BITMAP* source) {
    for (const Star& s : stars) {
        int x = static_cast<int>(s.drawnX);
        int y = static_cast<int>(s.drawnY);
        putpixel(target, x, y, getpixel(source, x, y));
    }
}
