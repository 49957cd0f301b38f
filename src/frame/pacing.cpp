#include "frame/pacing.h"

#include <allegro.h>

#include <atomic>

#include "frame/wakeups.h"

bool pacingOn = false;

namespace {

// Allegro calls the keyboard's hook before the key reaches the key buffer, so a loop woken by
// it may look too early; it looks once more shortly after a wake-up that a key was part of. The
// mouse's hook comes after the mouse's variables are set, and a tick's after the tick was
// counted: those need no second look.
constexpr int LOOK_AGAIN_MS = 2;
std::atomic<bool> keyCame{false};
// Nothing should be missed, but a loop never sleeps longer than this without looking.
constexpr int LONGEST_SLEEP_MS = 100;
bool lookAgain = false;

void onKey(int) {
    keyCame = true;
    wakeLoop();
}

void onMouse(int) {
    wakeLoop();
}

} // namespace

void setUpPacing(bool askedOnCommandLine) {
    pacingOn = askedOnCommandLine || get_config_int("zarnok", "pacing", 0) != 0;
    if (!pacingOn) return;
    keyboard_lowlevel_callback = onKey;
    mouse_callback = onMouse;
}

void wakeLoop() {
    addWakeup(); // one per event; a sleeper takes them
}

void waitForWork() {
    if (!pacingOn) return;
    const bool woken = takeWakeup(lookAgain ? LOOK_AGAIN_MS : LONGEST_SLEEP_MS);
    takeAllWakeups();
    lookAgain = woken && keyCame.exchange(false);
}

void restUntil(bool (*done)()) {
    while (!done()) {
        takeAllWakeups();
        if (done()) break;
        takeWakeup(LONGEST_SLEEP_MS);
    }
}
