// F12: the finished frame as raw palette indices, 640 x 480 bytes, no header.
#include "render/debug_overlay.h"

#include <allegro.h>

#include <cstdio>

#include "frame/resources.h"
#include "game/world.h"

void writeScreenshot() {
    // A file that cannot be created simply drops the request.
    if (FILE* f = std::fopen("shot.raw", "wb")) {
        unsigned char row[640];
        for (int y = 0; y < 480; y++) {
            for (int x = 0; x < 640; x++)
                row[x] = static_cast<unsigned char>(getpixel(backbuffer, x, y));
            std::fwrite(row, 1, sizeof row, f);
        }
        std::fclose(f);
    }
    screenshotRequested = false;
}
