#pragma once

// Set by the new-game set-up and the display switch: the next frame rebuilds restoreArea whole.
extern bool fullRedrawRequested;

void renderFrame();
