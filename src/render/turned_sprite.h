#pragma once
#include <allegro.h>

// pivot_sprite(target, pic, x, y, cx, cy, angle): `pic` turned by `angle` (16.16, 256 to the
// full turn) about its point (cx, cy), which lands on (x, y); colour 0 is left out. Between
// 8-bit memory bitmaps (see plainBitmap) with clipping on it draws the very pixels Allegro
// draws, clipped alike, at a fraction of the cost; anything else goes to Allegro's routine.
void drawTurned(BITMAP* target, BITMAP* pic, int x, int y, int cx, int cy, fixed angle);
