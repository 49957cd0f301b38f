#pragma once
#include <allegro.h>

#include "render/box.h"

// Copies between 8-bit memory bitmaps done straight on their rows. Allegro's own routines give
// the same pixels but pay a call per row (and draw_sprite a test per pixel); at a couple of
// thousand frames a second that was most of a frame. Anything that is not a plain 8-bit memory
// bitmap goes to Allegro's routine instead.

// The bitmaps these copies work on directly.
inline bool plainBitmap(BITMAP* b) {
    return is_memory_bitmap(b) && bitmap_color_depth(b) == 8;
}

// blit(source, target, x, y, x, y, w, h): the same rectangle in both, clipped alike.
void copyArea(BITMAP* source, BITMAP* target, int x, int y, int w, int h);

// The same for a box; an empty one copies nothing.
inline void copyArea(BITMAP* source, BITMAP* target, const Box& b) {
    if (!b.empty()) copyArea(source, target, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
}

// masked_blit: the w x h part of `pic` at (sx, sy) onto `target` at (dx, dy), colour 0 left out.
void copyMasked(BITMAP* pic, BITMAP* target, int sx, int sy, int dx, int dy, int w, int h);

// draw_sprite(target, pic, x, y).
inline void drawMasked(BITMAP* target, BITMAP* pic, int x, int y) {
    copyMasked(pic, target, 0, 0, x, y, pic->w, pic->h);
}

// What Allegro's 8-bit draw_character does with no background colour: `colour` wherever the
// glyph (a plain 8-bit bitmap) is not 0, onto `target` at (x, y), clipped to its clipping
// rectangle. `target` must be a plain bitmap.
void paintGlyph(BITMAP* glyph, BITMAP* target, int x, int y, int colour);

// rectfill(target, x0, y0, x1, y1, colour).
void fillArea(BITMAP* target, int x0, int y0, int x1, int y1, int colour);
