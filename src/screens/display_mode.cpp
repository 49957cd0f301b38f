#include "screens/display_mode.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>

#include "frame/desktop_window.h"
#include "frame/mouse.h"
#include "frame/startup.h"

namespace {

bool keyWasDown = false;
constexpr int POINTER_SETTLE_MS = 100;

bool switchKeyDown() {
    if (keyboard_needs_poll()) poll_keyboard();
    const bool altEnter = key[KEY_ENTER] && (key_shifts & KB_ALT_FLAG);
    return altEnter || key[KEY_F11];
}

} // namespace

bool serviceDisplayMode() {
    const bool down = switchKeyDown();
    const bool pressed = down && !keyWasDown;
    keyWasDown = down;
    if (!pressed || !screen) return false;
    const int x = gameMouseX(), y = gameMouseY();
    const bool pointerShown = _mouse_screen != nullptr; // Allegro's own, on the waiting screens
    // The grab goes with the window; the game's loop takes it again in a new window.
    confinePointer(false);
    show_mouse(nullptr);
    const bool switched = switchDisplayMode();
    reapplyGamePointer(x, y);
    // The fullscreen driver centres the pointer as it opens, and Allegro's input thread may read
    // that motion after the place given above: the place is given again once it has.
    rest(POINTER_SETTLE_MS);
    placeGameMouse(x, y);
    if (pointerShown) show_mouse(screen);
    // The Enter of Alt+Enter is no answer to the screen (the name entry ends on Enter).
    clear_keybuf();
    return switched;
}
