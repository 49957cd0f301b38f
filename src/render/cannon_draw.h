#pragma once
// The two cannons as the game screen draws them: a barrel turned to the aim, then the body.
#include <allegro.h>

#include "render/box.h"

enum class Side { Left, Right };

// What decides a cannon's pixels: whether it stands and the barrel's angle.
struct CannonLook {
    bool alive = false;
    fixed angle = 0;
    bool operator==(const CannonLook&) const = default;
};
CannonLook cannonLook(Side side);

// The 110 x 50 box that holds barrel and body at every angle, as far as it is on the screen.
Box cannonBox(Side side);

// The part of that box the barrel covers at every aim: what changes when only the aim did.
Box barrelBox(Side side);

// Into backbuffer, each only if that cannon stands; all barrels go before all bodies.
void drawBarrel(Side side);
void drawBody(Side side);

// Turns the right cannon's body round once, so that no frame has to.
void prepareCannonPictures();
