// The star field: single pixels, so each one is restored by itself rather than by a rectangle.
// Pixels go straight to the rows of a plain memory bitmap; a star outside its clipping
// rectangle, or any other kind of bitmap, takes Allegro's clipped pixel calls.
#include "game/world.h"
#include "render/fast_draw.h"
#include "render/stars.h"

namespace {

// The clipping rectangle of a plain bitmap, or an empty one for any other, so that every
// pixel of the latter goes the slow way. The loops over all stars work it out once.
struct Inside {
    int x0, y0, x1, y1;
    explicit Inside(BITMAP* b)
        : x0(b->cl), y0(b->ct), x1(plainBitmap(b) ? b->cr : b->cl),
          y1(plainBitmap(b) ? b->cb : b->ct) {}
    bool has(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

[[gnu::always_inline]] inline void plot(BITMAP* target, const Inside& inside, const Star& s) {
    int x = static_cast<int>(s.x);
    int y = static_cast<int>(s.y);
    if (inside.has(x, y))
        target->line[y][x] = static_cast<unsigned char>(s.colour);
    else
        putpixel(target, x, y, s.colour);
}

[[gnu::always_inline]] inline void restore(BITMAP* target, const Inside& into, BITMAP* source,
                                           const Inside& from, const Star& s) {
    int x = static_cast<int>(s.drawnX);
    int y = static_cast<int>(s.drawnY);
    if (into.has(x, y) && from.has(x, y))
        target->line[y][x] = source->line[y][x];
    else
        putpixel(target, x, y, getpixel(source, x, y));
}

} // namespace

void drawStars(BITMAP* target) {
    const Inside inside(target);
    for (Star& s : stars) {
        s.drawnX = s.x;
        s.drawnY = s.y;
        plot(target, inside, s);
    }
}

void eraseStars(BITMAP* target, BITMAP* source) {
    const Inside into(target), from(source);
    for (const Star& s : stars)
        restore(target, into, source, from, s);
}

void plotStars(BITMAP* target, const std::int16_t* which, int count) {
    const Inside inside(target);
    for (int i = 0; i < count; i++)
        plot(target, inside, stars[which[i]]);
}

void eraseStars(BITMAP* target, BITMAP* source, const std::int16_t* which, int count) {
    const Inside into(target), from(source);
    for (int i = 0; i < count; i++)
        restore(target, into, source, from, stars[which[i]]);
}
