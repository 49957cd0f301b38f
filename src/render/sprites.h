#pragma once
// Where the moving pictures are drawn and erased; the drawing itself is the records' own
// drawSprite and eraseSprite (game/world.h).
#include <allegro.h>

#include "render/box.h"

struct Animation;
struct Enemy;
struct Shot;

// Where drawSprite puts frame `frame` centred at (x, y), and where eraseSprite restores it for
// the float centres of shots and saucers (the halves are integer divisions either way).
Box drawnSpriteBox(int frame, int x, int y);
Box erasedSpriteBox(int frame, float x, float y);

// A record's drawSprite when `shown` is null. Otherwise `shown` is its drawnSpriteBox cut to the
// screen and `target` a plain bitmap whose clipping rectangle holds that box: the picture goes
// straight onto its rows, as the frame that worked the box out to compare it need not work it out
// and clip it again.
void drawSpriteWithin(Shot& r, BITMAP* target, const Box* shown);
void drawSpriteWithin(Enemy& r, BITMAP* target, const Box* shown);
void drawSpriteWithin(Animation& a, BITMAP* target, int x, int y, const Box* shown);
