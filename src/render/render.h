#pragma once
#include <allegro.h>

#include "frame/display_state.h" // fullRedrawRequested, read by every frame
#include "render/box.h"
// The pieces a frame is made of, each in its own file.
#include "render/city.h"
#include "render/sprites.h"
#include "render/stars.h"

// True while a frame restores last frame's dirty rectangles; false in a frame that rebuilt the
// static layer and copied all of it into backbuffer instead.
extern bool erasePass;

// Makes the pictures the renderer keeps (the display's texts, the turned cannon body). Called
// once at start-up so that no frame allocates; renderFrame calls it itself if nobody did.
void prepareRenderCaches();

// Composes one frame of the running game in backbuffer and copies it to the screen.
void renderFrame();
