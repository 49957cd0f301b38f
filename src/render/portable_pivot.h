#pragma once
// Allegro's pivot_sprite with the same pixels on every machine.
//
// Allegro's own rotation differs between machines in its last bits, and so moves a pixel of a
// turned picture here and there: its fixmul rounds the product through doubles on 32-bit x86
// (ALLEGRO_I386) but truncates the 64-bit product everywhere else, and its sine and cosine come
// from the C library, which differs between machines too. portablePivotSprite is that rotation
// (rotate.c's corners, its parallelogram walk and its 8-bit row drawer) with every step fixed:
// fixmul as on 64-bit machines and the game's own sine and cosine (game/portable_math.h).
#include <allegro.h>

// pivot_sprite(target, pic, x, y, cx, cy, angle) between 8-bit memory bitmaps: `pic` turned by
// `angle` (16.16, 256 to the full turn) about its point (cx, cy), which lands on (x, y), colour
// 0 left out, clipped to the target's clipping rectangle.
void portablePivotSprite(BITMAP* target, BITMAP* pic, int x, int y, int cx, int cy, fixed angle);
