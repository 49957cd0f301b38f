/*
 * Gives the window its title, close button and icons, and may run again for each new window. The
 * icons are drawn once from the datafile and kept in static arrays for later calls.
 */
#include "frame/window_setup.h"

#include <allegro.h>

#include <cstdint>

#include "frame/desktop_window.h"
#include "frame/icon_picture.h"
#include "frame/objects.h"
#include "frame/pacing.h"
#include "frame/quit_signal.h"
#include "frame/resources.h"

namespace {

constexpr int ICON_COUNT = sizeof WINDOW_ICON_SIZES / sizeof WINDOW_ICON_SIZES[0];
// The last size dimensions every buffer, so the list must end with its largest.
constexpr int LARGEST_ICON = WINDOW_ICON_SIZES[ICON_COUNT - 1];
uint32_t iconPixels[ICON_COUNT][LARGEST_ICON * LARGEST_ICON];
bool iconsDrawn = false;

// Runs on Allegro's input thread: it only raises the flag every loop looks at.
void onCloseButton() {
    // Raised before the wake-up, so the woken loop already finds it set.
    requestQuit();
    wakeLoop();
}

bool drawIcons() {
    if (iconsDrawn) return true;
    if (!gameData) return false;
    DATAFILE* palette = find_datafile_object(gameData, PALETTE_NAME);
    if (!palette) return false;
    for (int k = 0; k < ICON_COUNT; k++)
        drawIconPicture(FRAME_BITMAP(ICON_PICTURE_OBJECT), static_cast<const RGB*>(palette->dat),
                        WINDOW_ICON_SIZES[k], iconPixels[k]);
    iconsDrawn = true;
    return true;
}

} // namespace

void dressWindow() {
    set_window_title("Zarnok");
    set_close_button_callback(onCloseButton);
    // Without the datafile or its palette, the title and callback still stand.
    if (!drawIcons()) return;
    const uint32_t* icons[ICON_COUNT];
    for (int k = 0; k < ICON_COUNT; k++)
        icons[k] = iconPixels[k];
    dressDesktopWindow(icons);
}
