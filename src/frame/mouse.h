#pragma once

// Whether a button of `mask` is down (1 the left button, 2 the right one).
bool mouseButtonDown(int mask);
// Whether the pointer lies in the rectangle (x1, y1)-(x2, y2), bounds included.
bool mouseInside(int x1, int y1, int x2, int y2);
// Returns after a full press and release of the left button.
void waitForClick();

// One pass of a screen's waiting loop, run by every such loop: with pacing, the wait for the
// next input (frame/pacing.h); the display switch's repaint; then inputPollHook when one is set.
// The game never sets the hook; the unit tests use it to act as the player between two passes.
void screenLoopPass();
extern void (*inputPollHook)();
