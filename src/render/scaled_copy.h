#pragma once
// Sharp integer scaling: each pixel of an 8-bit picture becomes an s x s block, no smoothing.
#include "render/box.h"

struct BITMAP;

// Writes box b of src, scaled by s, into dst at (b.x0 * s, b.y0 * s). Both 8-bit memory
// bitmaps; dst at least s times src's size over the box.
void scaleBoxInto(BITMAP* src, BITMAP* dst, const Box& b, int s);
