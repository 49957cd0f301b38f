#pragma once
// What start-up loads and makes once and every part of the game draws with or plays from.
// Kept apart from start-up itself so that the game, the renderer and the screens can reach
// the pictures and fonts without depending on the code that sets the whole program up.
#include <allegro.h>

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

// Takes the nine font globals from the loaded datafile (objects 218..20 in their fixed order).
void takeFontsFromDatafile();
