#pragma once
// The mark of a paused game: a framed panel across the sky saying that the game is paused and
// how it goes on, in the player's language, drawn over the frame in backbuffer.
#include "render/box.h"

// Where the mark lies on the game screen.
Box pauseMarkBox();
// Draws the mark into backbuffer over whatever is there.
void drawPauseMark();
