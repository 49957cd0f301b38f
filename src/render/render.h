#pragma once
#include <allegro.h>

#include "render/box.h"

struct Star;

// Set by the new-game set-up and the display switch: the next frame rebuilds restoreArea whole.
extern bool fullRedrawRequested;
// True while a frame restores last frame's dirty rectangles; false in a frame that copied the
// whole static layer into backbuffer instead.
extern bool erasePass;

// Makes the pictures the renderer keeps (the display's texts, the turned cannon body). Called
// once at start-up so that no frame allocates; renderFrame calls it itself if nobody did.
void prepareRenderCaches();

// Composes one frame of the running game in backbuffer and copies it to the screen.
void renderFrame();

// Where drawSprite puts frame `frame` centred at (x, y), and where eraseSprite restores it for
// the float centres of shots and saucers (the halves are integer divisions either way).
Box drawnSpriteBox(int frame, int x, int y);
Box erasedSpriteBox(int frame, float x, float y);

// The city as it stands, drawn into the static layer.
void drawBuilding(BITMAP* target, int building);
void drawTunnelDamage(BITMAP* target);

// The drifting star dots, all of them; restored pixel by pixel.
void drawStars(BITMAP* target);
void eraseStars(BITMAP* target, BITMAP* source);
// One star alone, as those two do it, leaving its drawing fields as they are.
void plotStar(BITMAP* target, const Star& s);
void eraseStar(BITMAP* target, BITMAP* source, const Star& s);
