// F12: the finished frame as raw palette indices, 640 x 480 bytes, no header.
#include "render/debug_overlay.h"

#include <allegro.h>

#include "frame/debuglog.h"
#include "frame/resources.h"
#include "frame/safe_file.h"
#include "game/world.h"

namespace {

constexpr char SHOT_FILE_NAME[] = "shot.raw";
unsigned char shot[640 * 480];

} // namespace

void writeScreenshot() {
    screenshotRequested = false;
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++)
            shot[y * 640 + x] = static_cast<unsigned char>(getpixel(backbuffer, x, y));
    // A FIFO, a device or a directory in its place is refused at once, never waited on.
    if (!writeRegularFile(SHOT_FILE_NAME, shot, sizeof shot))
        debugLogf("Screenshot not saved: %s cannot be written as a regular file.", SHOT_FILE_NAME);
}
