#pragma once
// The game screen's crosshair, drawn into backbuffer by the renderer itself, exactly as
// show_mouse(backbuffer) would draw it: Allegro's current pointer sprite at the mouse position
// less the focus, nothing while the mouse is outside the window. Allegro would also redraw it
// into backbuffer from its timer whenever the mouse moved, between frames; a frame that copies
// only what changed to the window must know where the pointer is, so it is drawn only here.
#include "render/box.h"

// Draws the pointer into backbuffer, keeping what lay under it. Returns where it was drawn
// (empty when it was not).
Box drawPointer();

// Puts back what lay under the pointer; returns the box it had covered (empty when none).
Box takePointerOff();
