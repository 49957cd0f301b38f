#pragma once
#include <allegro.h>

// Copies between 8-bit memory bitmaps done straight on their rows. Allegro's own routines give
// the same pixels but pay a call per row (and draw_sprite a test per pixel); at a couple of
// thousand frames a second that was most of a frame. Anything that is not a plain 8-bit memory
// bitmap goes to Allegro's routine instead.

// blit(source, target, x, y, x, y, w, h): the same rectangle in both, clipped alike.
void copyArea(BITMAP* source, BITMAP* target, int x, int y, int w, int h);

// masked_blit: the w x h part of `pic` at (sx, sy) onto `target` at (dx, dy), colour 0 left out.
void copyMasked(BITMAP* pic, BITMAP* target, int sx, int sy, int dx, int dy, int w, int h);

// draw_sprite(target, pic, x, y).
inline void drawMasked(BITMAP* target, BITMAP* pic, int x, int y) {
    copyMasked(pic, target, 0, 0, x, y, pic->w, pic->h);
}
