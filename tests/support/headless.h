// Allegro without a display or sound, 8-bit colour, and a datafile opened under the game's
// password: the start every headless test program shares.
#pragma once

#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "password.h"

// Allegro without a display in 8-bit colour; prints why and returns false when it cannot start.
inline bool startAllegroHeadless() {
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        std::fprintf(stderr, "cannot start Allegro headless\n");
        return false;
    }
    set_color_depth(8);
    return true;
}

// Prints why and returns null when Allegro cannot start or the datafile does not load.
inline DATAFILE* startHeadless(const char* datafile) {
    if (!startAllegroHeadless()) return nullptr;
    packfile_password(DATAFILE_PASSWORD);
    DATAFILE* data = load_datafile(datafile);
    packfile_password(nullptr);
    if (!data) std::fprintf(stderr, "cannot load %s\n", datafile);
    return data;
}

// The game's drawing targets as memory bitmaps, cleared to colour 0.
inline void makeMemoryScreens(BITMAP*& back, BITMAP*& restore) {
    back = create_bitmap(640, 480);
    restore = create_bitmap(640, 480);
    screen = create_bitmap(640, 480);
    clear_bitmap(back);
    clear_bitmap(restore);
    clear_bitmap(screen);
}
