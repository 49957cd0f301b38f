#pragma once
// Sharp integer scaling: each pixel of an 8-bit picture becomes an s x s block, no smoothing.
#include "render/box.h"

struct BITMAP;

// Writes box b of src, scaled by s, into dst with src's top left corner at (x, y): the box
// lands at (x + b.x0 * s, y + b.y0 * s). Both 8-bit bitmaps whose rows are memory (line[]);
// dst holds the scaled box there, nothing is clipped. Each row is widened once and copied to the
// s - 1 rows below it, unless those share its memory (createRowSharingBitmap).
void scaleBoxInto(BITMAP* src, BITMAP* dst, const Box& b, int s, int x = 0, int y = 0);

// The same into a 32-bit dst, each index turned into colours[index] on the way: one look-up a
// game pixel.
void scaleBoxInto32(BITMAP* src, BITMAP* dst, const Box& b, int s, const int* colours, int x = 0,
                    int y = 0);

// A memory bitmap of (640 x 480) x s in the given depth whose rows come in sets of s sharing one
// row of memory, so that the copies above widen each row once and copy it to no other row; read
// whole, it is the picture scaled. Null when there is no memory for it.
BITMAP* createRowSharingBitmap(int depth, int s);
