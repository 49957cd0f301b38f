#include "frame/desktop.h"

#include <allegro.h>

#include "frame/objects.h"

// The launcher (packaging/zarnok.in) starts the game in the player's folder with the
// datafile linked there, and shows a failed start's line in a dialog.

bool enterPlayerFolder() {
    return true;
}

const char* datafilePath() {
    return DATAFILE_NAME;
}

void showStartupFailure(const char*) {}

bool windowedDriver(int card) {
    return card == GFX_AUTODETECT_WINDOWED || card == GFX_XWINDOWS;
}
