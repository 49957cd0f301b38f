#pragma once
// Helpers for the game-screen tests: a from-scratch composition of a world state to compare
// the dirty-rectangle renderer against, noise pictures that make wrongly placed restores
// visible, and pixel comparisons.
#include <allegro.h>

#include <string>

namespace rendertest {

// Puts every world value the renderer reads into a plain state: empty pools, full city,
// both cannons standing, stars at fixed places, wave 1 running, no flags.
void resetWorldForDrawing();

// Backdrop, city, stars, cannons, every active record, the display and (in debug mode) the
// overlay, drawn in that order into `target` without touching any drawing bookkeeping.
void composeFromScratch(BITMAP* target);

// Replaces datafile object `index` by a picture for the lifetime of the guard.
class ObjectSwap {
  public:
    ObjectSwap(int index, BITMAP* replacement);
    ~ObjectSwap();
    ObjectSwap(const ObjectSwap&) = delete;
    ObjectSwap& operator=(const ObjectSwap&) = delete;

  private:
    int index_;
    void* saved_;
    BITMAP* replacement_;
};

// A w x h picture of pseudo-random colours 1..255; `holePercent` of its pixels are 0.
BITMAP* noiseBitmap(int w, int h, unsigned seed, int holePercent);

// "" when equal, else the first differing pixel and how many differ.
std::string compareBitmaps(BITMAP* actual, BITMAP* expected);

// Number of pixels in the rectangle (inclusive corners) that are not `colour`.
int countNot(BITMAP* b, int x0, int y0, int x1, int y1, int colour);

} // namespace rendertest
