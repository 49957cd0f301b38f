// The star field: single pixels, so each one is restored by itself rather than by a rectangle.
// Pixels go straight to the rows of a plain memory bitmap; a star outside its clipping
// rectangle, or any other kind of bitmap, takes Allegro's clipped pixel calls.
#include <algorithm>

#include "game/world.h"
#include "render/fast_draw.h"
#include "render/stars.h"

namespace {

// The clipping rectangle of a plain bitmap, or an empty one for any other, so that every
// pixel of the latter goes the slow way. The loops over all stars work it out once.
struct Inside {
    int x0, y0, w, h;
    explicit Inside(BITMAP* b)
        : x0(b->cl), y0(b->ct), w(plainBitmap(b) ? b->cr - b->cl : 0),
          h(plainBitmap(b) ? b->cb - b->ct : 0) {}
    // Both at once: the part of the screen inside both rectangles.
    Inside(const Inside& a, const Inside& b)
        : x0(std::max(a.x0, b.x0)), y0(std::max(a.y0, b.y0)),
          w(std::max(0, std::min(a.x0 + a.w, b.x0 + b.w) - x0)),
          h(std::max(0, std::min(a.y0 + a.h, b.y0 + b.h) - y0)) {}
    bool has(int x, int y) const {
        return static_cast<unsigned>(x - x0) < static_cast<unsigned>(w) &&
               static_cast<unsigned>(y - y0) < static_cast<unsigned>(h);
    }
};

[[gnu::always_inline]] inline void plot(BITMAP* target, const Inside& inside, const Star& s) {
    int x = static_cast<int>(s.x);
    int y = static_cast<int>(s.y);
    if (inside.has(x, y))
        target->line[y][x] = static_cast<unsigned char>(s.colour);
    else
        plotStarPixel(target, x, y, s.colour);
}

// `both` is the part inside the clipping rectangles of target and source.
[[gnu::always_inline]] inline void restore(BITMAP* target, BITMAP* source, const Inside& both,
                                           const Star& s) {
    int x = static_cast<int>(s.drawnX);
    int y = static_cast<int>(s.drawnY);
    if (both.has(x, y))
        target->line[y][x] = source->line[y][x];
    else
        restoreStarPixel(target, source, x, y);
}

} // namespace

// The slow ways, out of the loops so that these keep their values in registers.
[[gnu::noinline]] void plotStarPixel(BITMAP* target, int x, int y, int colour) {
    putpixel(target, x, y, colour);
}

[[gnu::noinline]] void restoreStarPixel(BITMAP* target, BITMAP* source, int x, int y) {
    putpixel(target, x, y, getpixel(source, x, y));
}

void drawStars(BITMAP* target) {
    const Inside inside(target);
    for (Star& s : stars) {
        s.drawnX = s.x;
        s.drawnY = s.y;
        plot(target, inside, s);
    }
}

void eraseStars(BITMAP* target, BITMAP* source) {
    const Inside both{Inside(target), Inside(source)};
    for (const Star& s : stars)
        restore(target, source, both, s);
}
