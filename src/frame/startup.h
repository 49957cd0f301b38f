#pragma once
#include <allegro.h>

#include <cstdio>

// How far start-up got; shutdown undoes exactly the stages reached.
extern int startupStage;
// The StartupMessages row logged for the failure that stopped start-up; 0 when none did.
extern int startupErrorRow;
extern bool soundInstalled;

extern BITMAP* backbuffer;  // every screen is composed here, then copied to `screen`
extern BITMAP* restoreArea; // the game background the game screen is restored from
extern DATAFILE* gameData;

extern FONT* fontLarge;
extern FONT* fontLargeBack;
extern FONT* fontLargeFront;
extern FONT* fontMedium;
extern FONT* fontMediumBack;
extern FONT* fontMediumFront;
extern FONT* fontSmall;
extern FONT* fontSmallBack;
extern FONT* fontSmallFront;

int startup();
int initAllegro();
int initGraphics(int width, int height, int colourDepth);
int shutdown();
void exitAllegro();
// Writes the row that stopped start-up as one line "zarnok: <row>" to `out`; nothing after a
// start-up that succeeded.
void reportStartupFailure(FILE* out);

// Takes the nine font globals from the loaded datafile (objects 218..20 in their fixed order).
void takeFontsFromDatafile();
