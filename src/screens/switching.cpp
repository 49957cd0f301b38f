#include "screens/switching.h"

#include <atomic>

#include "frame/pacing.h"
#include "frame/quit_signal.h"

int currentScreen = SCREEN_LANGUAGE;

namespace {
std::atomic<bool> pausePending{false};
std::atomic<bool> repaintPending{false};
void (*currentRepaint)() = nullptr;
void (*currentAway)() = nullptr;
} // namespace

void enterScreen(int id, void (*repaint)(), void (*away)()) {
    currentScreen = id;
    currentRepaint = repaint;
    currentAway = away;
}

void onSwitchOut() {
    switchedOut = true;
    pausePending = true;
}

void onSwitchIn() {
    repaintPending = true;
    wakeLoop();
}

void repaintCurrentScreen() {
    if (currentRepaint) currentRepaint();
}

void serviceDisplaySwitch() {
    if (pausePending.exchange(false)) {
        if (currentAway) currentAway();
    }
    // Away, there is nothing to show and nothing may move: sleep until the window is back, or
    // until a quit signal asks every loop to end.
    restUntil([] { return !switchedOut || repaintPending.load() || quitRequested(); });
    if (repaintPending.exchange(false)) {
        repaintCurrentScreen();
        switchedOut = false;
    }
}
