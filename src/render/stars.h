#pragma once
struct BITMAP;
struct Star;

// The drifting star dots, all of them; restored pixel by pixel.
void drawStars(BITMAP* target);
void eraseStars(BITMAP* target, BITMAP* source);
// One star's pixel through Allegro's clipped pixel calls, which those two take for any pixel
// they cannot write straight to a bitmap's rows: drawn in `colour`, or restored from `source`.
[[gnu::cold]] void plotStarPixel(BITMAP* target, int x, int y, int colour);
[[gnu::cold]] void restoreStarPixel(BITMAP* target, BITMAP* source, int x, int y);
