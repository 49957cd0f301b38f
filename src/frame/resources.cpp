#include "frame/resources.h"

#include "frame/objects.h"

bool soundInstalled = false;
BITMAP* backbuffer = nullptr;
BITMAP* restoreArea = nullptr;
DATAFILE* gameData = nullptr;
FONT *fontLarge, *fontLargeBack, *fontLargeFront;
FONT *fontMedium, *fontMediumBack, *fontMediumFront;
FONT *fontSmall, *fontSmallBack, *fontSmallFront;

void takeFontsFromDatafile() {
    fontSmall = static_cast<FONT*>(gameData[OBJ_FONT_SMALL].dat);
    fontSmallFront = static_cast<FONT*>(gameData[OBJ_FONT_SMALL_FRONT].dat);
    fontSmallBack = static_cast<FONT*>(gameData[OBJ_FONT_SMALL_BACK].dat);
    fontMedium = static_cast<FONT*>(gameData[OBJ_FONT_MEDIUM].dat);
    fontMediumFront = static_cast<FONT*>(gameData[OBJ_FONT_MEDIUM_FRONT].dat);
    fontMediumBack = static_cast<FONT*>(gameData[OBJ_FONT_MEDIUM_BACK].dat);
    fontLarge = static_cast<FONT*>(gameData[OBJ_FONT_LARGE].dat);
    fontLargeFront = static_cast<FONT*>(gameData[OBJ_FONT_LARGE_FRONT].dat);
    fontLargeBack = static_cast<FONT*>(gameData[OBJ_FONT_LARGE_BACK].dat);
}
