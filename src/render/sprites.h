#pragma once
// Where the moving pictures are drawn and erased; the drawing itself is the records' own
// drawSprite and eraseSprite (game/world.h).
#include "render/box.h"

// Where drawSprite puts frame `frame` centred at (x, y), and where eraseSprite restores it for
// the float centres of shots and saucers (the halves are integer divisions either way).
Box drawnSpriteBox(int frame, int x, int y);
Box erasedSpriteBox(int frame, float x, float y);
