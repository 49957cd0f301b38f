#pragma once
// An ordinary frame that redraws only what changed since the last one. The game loop draws
// thousands of frames a second against 25 logic ticks, so most frames show exactly the world
// the frame before showed; redrawing all of it each time was most of a frame's cost.
//
// Everything the frame draws is a piece with the box it covered last frame and the box it
// covers now: each star, each cannon, each saucer, shot and animation, each text and heat bar
// of the display. A piece that changed marks both boxes on a coarse grid; any piece that
// touches a marked tile is drawn again as well, and its boxes are marked in turn, until no
// more are added. The marked pieces' old boxes are then copied back from restoreArea and the
// marked pieces drawn in their usual order. Every pixel that a changed piece covers, then or
// now, is thus composed afresh from the static layer up, and no other pixel is touched. The
// display, which lies over everything, is the exception: an unchanged piece of it is not
// erased but only pasted again over the marked tiles it touches.

// The last frame drew everything; `known` is false when it also drew the debug overlay, which
// no piece describes, so that the next frame erases in full.
void rememberWholeFrame(bool known);

// True when the last frame's pieces are known, so that the changed-parts frame may be used.
bool lastFrameKnown();

// Erases and draws only the pieces that changed or that a change touches (see above).
void redrawChangedParts();

// The tiles the last changed-parts frame drew in; none when it found nothing changed. The
// frame adds what else it drew (the pointer) before it copies them to the window.
class DirtyTiles;
DirtyTiles& changedTiles();
