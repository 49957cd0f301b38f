#pragma once
// The unit the frame and tick figures are given in: one 640 x 480 8-bit blit from the game's
// backbuffer to another memory bitmap.
//
// What such a blit costs depends on where the two bitmaps' rows lie in memory relative to each
// other: on this machine a copy to rows starting 16 bytes further into a page than the source's
// took 7.0 us, one to rows at the same place 5.7 us. A bitmap made later in a run lies wherever
// the heap has come to, so the unit moved by a tenth from run to run and from build to build.
// The game makes its 640 x 480 bitmaps at start-up, which puts their rows at the same place in
// a page; the target made here does that always.
#include <allegro.h>

// A 640 x 480 8-bit memory bitmap whose rows start at the same offset within a page as the
// rows of `like` (a plain 640 x 480 memory bitmap). Free it with destroyBlitTarget.
BITMAP* createBlitTarget(BITMAP* like);
void destroyBlitTarget(BITMAP* target);
