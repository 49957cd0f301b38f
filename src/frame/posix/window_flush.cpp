#include "frame/window_flush.h"

#include <allegro.h>
#include <xalleg.h>

void flushWindow() {
    // Allegro's own thread talks to the X server too: the display's lock keeps the two apart.
    if (!_xwin.display) return;
    XLOCK();
    XFlush(_xwin.display);
    XUNLOCK();
}
