#include "frame/window_pixels.h"

#include <allegro.h>
#include <xalleg.h>

// Allegro's X11 driver keeps the window's picture in memory (the screen's rows) and, after each
// of its drawing routines, converts the changed rectangle for the X server and sends it with
// this, under its display lock. No public header declares it.
extern "C" void _xwin_update_screen(int x, int y, int w, int h);

bool windowRowsWritable() {
    if (!screen) return false;
    if (is_memory_bitmap(screen)) return true;
    return _xwin.display && gfx_driver &&
           (gfx_driver->id == GFX_XWINDOWS || gfx_driver->id == GFX_XWINDOWS_FULLSCREEN) &&
           is_linear_bitmap(screen);
}

void windowRowsWritten(int x, int y, int w, int h) {
    if (screen && !is_memory_bitmap(screen)) _xwin_update_screen(x, y, w, h);
}
