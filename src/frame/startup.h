#pragma once
#include "frame/resources.h" // what start-up loads, for the callers that use both

#include <cstdio>

// How far start-up got; shutdown undoes exactly the stages reached.
extern int startupStage;
// The StartupMessages row logged for the failure that stopped start-up; 0 when none did.
extern int startupErrorRow;
int startup();
int initAllegro();
int initGraphics(int width, int height, int colourDepth);
// Switches between the window and fullscreen (Alt+Enter, F11) once start-up is complete: the
// other mode, the game's palette and the window's dress again. Falls back to the mode the game
// had when the other cannot be set; false then. The caller repaints the screen.
bool switchDisplayMode();
int shutdown();
void exitAllegro();
// Writes the row that stopped start-up as one line "zarnok: <row>" to `out`; nothing after a
// start-up that succeeded.
void reportStartupFailure(FILE* out);
