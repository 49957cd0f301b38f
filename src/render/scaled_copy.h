#pragma once
// Sharp integer scaling: each pixel of an 8-bit picture becomes an s x s block, no smoothing.
#include "render/box.h"

struct BITMAP;

// Writes box b of src, scaled by s, into dst at (b.x0 * s, b.y0 * s). Both 8-bit memory
// bitmaps; dst at least s times src's size over the box. Each row is widened once and copied to
// the s - 1 rows below it, unless those share its memory (createRowSharingBitmap).
void scaleBoxInto(BITMAP* src, BITMAP* dst, const Box& b, int s);

// The same into a 32-bit dst, each index turned into colours[index] on the way: one look-up a
// game pixel.
void scaleBoxInto32(BITMAP* src, BITMAP* dst, const Box& b, int s, const int* colours);

// A memory bitmap of (640 x 480) x s in the given depth whose rows come in sets of s sharing one
// row of memory, so that the copies above widen each row once and copy it to no other row; read
// whole, it is the picture scaled. Null when there is no memory for it.
BITMAP* createRowSharingBitmap(int depth, int s);
