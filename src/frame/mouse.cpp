#include "frame/mouse.h"

#include <allegro.h>

#include "frame/pacing.h"
#include "frame/quit_signal.h"
#include "screens/switching.h"

void (*inputPollHook)() = nullptr;

void screenLoopPass() {
    waitForWork();
    serviceDisplaySwitch();
    if (inputPollHook) inputPollHook();
}

namespace {
void pollMouseIfNeeded() {
    if (mouse_needs_poll()) poll_mouse();
}
} // namespace

bool mouseButtonDown(int mask) {
    pollMouseIfNeeded();
    return (mouse_b & mask) != 0;
}

bool mouseInside(int x1, int y1, int x2, int y2) {
    pollMouseIfNeeded();
    if (mouse_x < x1 || mouse_x > x2) return false;
    return mouse_y >= y1 && mouse_y <= y2;
}

void waitForClick() {
    // A button already down satisfies the first wait at once, so its release ends the click.
    while (!mouseButtonDown(1) && !quitRequested())
        screenLoopPass();
    while (mouseButtonDown(1) && !quitRequested())
        screenLoopPass();
}
