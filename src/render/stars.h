#pragma once
struct BITMAP;

// The drifting star dots, all of them: single pixels, each restored by itself rather than by a
// rectangle.
void drawStars(BITMAP* target);
void eraseStars(BITMAP* target, BITMAP* source);
