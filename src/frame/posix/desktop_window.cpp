// The window's class, icon and pointer grab on X11. Allegro's X driver owns the connection and
// its input thread reads it, so every call here takes the driver's lock.
#include "frame/desktop_window.h"

#include <allegro.h>
#include <xalleg.h>

#include <X11/Xatom.h>

namespace {

bool confined = false;

constexpr int iconLongs() {
    int n = 0;
    for (int s : WINDOW_ICON_SIZES)
        n += 2 + s * s;
    return n;
}
// _NET_WM_ICON holds width, height, then the pixels, for each size; Xlib takes 32-bit items as
// longs. Filled at each dressing, so no allocation.
long iconProperty[iconLongs()];

// The window the window manager manages: Allegro's windowed driver draws in it; fullscreen uses
// another, unmanaged one.
Window managedWindow() {
    return _xwin.wm_window ? _xwin.wm_window : _xwin.window;
}

} // namespace

void dressDesktopWindow(const uint32_t* const* icons) {
    if (!_xwin.display) return;
    XLOCK();
    const Window w = managedWindow();
    if (w != None) {
        XClassHint hint;
        hint.res_name = const_cast<char*>(WINDOW_INSTANCE);
        hint.res_class = const_cast<char*>(WINDOW_CLASS);
        XSetClassHint(_xwin.display, w, &hint);
        int at = 0, k = 0;
        for (int s : WINDOW_ICON_SIZES) {
            iconProperty[at++] = s;
            iconProperty[at++] = s;
            for (int i = 0; i < s * s; i++)
                iconProperty[at++] = static_cast<long>(icons[k][i]);
            k++;
        }
        const Atom netWmIcon = XInternAtom(_xwin.display, "_NET_WM_ICON", False);
        XChangeProperty(_xwin.display, w, netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(iconProperty), at);
        XFlush(_xwin.display);
    }
    XUNLOCK();
}

void confinePointer(bool on) {
    if (!_xwin.display) return;
    if (on && !is_windowed_mode()) on = false;
    if (on == confined) return;
    XLOCK();
    if (on) {
        // Allegro reads the pointer's motion from the window's own events, which a grab with
        // owner_events keeps delivering.
        const unsigned mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
        confined = XGrabPointer(_xwin.display, _xwin.window, True, mask, GrabModeAsync,
                                GrabModeAsync, _xwin.window, None, CurrentTime) == GrabSuccess;
    } else {
        XUngrabPointer(_xwin.display, CurrentTime);
        confined = false;
    }
    XFlush(_xwin.display);
    XUNLOCK();
}

bool pointerConfined() {
    return confined;
}
