#include "frame/pacing.h"

#include <allegro.h>

#include <chrono>
#include <climits>
#include <semaphore>

bool pacingOn = false;

namespace {

// One release per event; a sleeper takes them. Releasing never blocks, so the timer callback
// and Allegro's input thread may call it.
std::counting_semaphore<INT_MAX> wakeups{0};

// Allegro calls the keyboard's hook before the key reaches the key buffer, so a loop woken by
// it may look too early; it looks once more shortly after any wake-up.
constexpr auto LOOK_AGAIN = std::chrono::milliseconds(2);
// Nothing should be missed, but a loop never sleeps longer than this without looking.
constexpr auto LONGEST_SLEEP = std::chrono::milliseconds(100);
bool lookAgain = false;

void onKey(int) {
    wakeLoop();
}

void onMouse(int) {
    wakeLoop();
}

void takeAll() {
    while (wakeups.try_acquire()) {
    }
}

} // namespace

void setUpPacing(bool askedOnCommandLine) {
    pacingOn = askedOnCommandLine || get_config_int("zarnok", "pacing", 0) != 0;
    if (!pacingOn) return;
    keyboard_lowlevel_callback = onKey;
    mouse_callback = onMouse;
}

void wakeLoop() {
    wakeups.release();
}

void waitForWork() {
    if (!pacingOn) return;
    bool woken = wakeups.try_acquire_for(lookAgain ? LOOK_AGAIN : LONGEST_SLEEP);
    takeAll();
    lookAgain = woken;
}

void restUntil(bool (*done)()) {
    while (!done()) {
        takeAll();
        if (done()) break;
        wakeups.try_acquire_for(LONGEST_SLEEP);
    }
}
