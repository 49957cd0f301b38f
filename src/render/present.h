#pragma once
// The one way a picture composed in backbuffer reaches the window. Copying to `screen` is the
// dear part of a frame (the window's pixels are not 8-bit, so every pixel copied is converted,
// and the X server then copies the converted image again), so callers name only the
// rectangles that differ from what the window already shows.
#include "render/box.h"

// Makes what copying at pictureFit's scale needs; false when there is no memory for it.
// Called once the graphics mode is set (and again whenever pictureFit changes).
bool preparePresent();

// Copies each box of backbuffer to its place on `screen` (scaled and moved by pictureFit),
// under one lock of the screen.
void presentBoxes(const Box* boxes, int count);

inline void presentArea(int x, int y, int w, int h) {
    Box b = screenPart(x, y, w, h);
    presentBoxes(&b, 1);
}

inline void presentWhole() {
    presentArea(0, 0, 640, 480);
}
