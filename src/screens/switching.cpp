#include "screens/switching.h"

#include <atomic>

#include "frame/pacing.h"
#include "frame/quit_signal.h"

int currentScreen = SCREEN_LANGUAGE;

namespace {
// Where the window is, as the callbacks last heard. X may report one focus change twice; only a
// change of place counts, or a second switch-out would pause the screen again after its repaint.
std::atomic<bool> windowAway{false};
std::atomic<bool> pausePending{false};
std::atomic<bool> repaintPending{false};
void (*currentRepaint)() = nullptr;
void (*currentAway)() = nullptr;
bool (*displayModeService)() = nullptr;
} // namespace

void enterScreen(int id, void (*repaint)(), void (*away)()) {
    currentScreen = id;
    currentRepaint = repaint;
    currentAway = away;
}

void onSwitchOut() {
    if (windowAway.exchange(true)) return;
    switchedOut = true;
    pausePending = true;
}

void onSwitchIn() {
    if (!windowAway.exchange(false)) return;
    repaintPending = true;
    wakeLoop();
}

void repaintCurrentScreen() {
    if (currentRepaint) currentRepaint();
}

void handDisplayModeService(bool (*service)()) {
    displayModeService = service;
}

void serviceDisplaySwitch() {
    if (displayModeService && displayModeService()) {
        // The old window took its focus with it; the game's new one is in front (fullscreen
        // grabs the keyboard and reports no focus coming back): no switch-away is owed.
        windowAway = false;
        pausePending = false;
        repaintPending = false;
        repaintCurrentScreen();
        switchedOut = false;
    }
    if (pausePending.exchange(false)) {
        if (currentAway) currentAway();
    }
    // Away, there is nothing to show and nothing may move: sleep until the window is back, or
    // until a quit signal asks every loop to end.
    restUntil([] { return !windowAway || repaintPending.load() || quitRequested(); });
    if (repaintPending.exchange(false)) {
        repaintCurrentScreen();
        // A switch-out that came during the repaint keeps the clock stopped: it raised
        // windowAway before switchedOut, and this clears switchedOut before looking.
        switchedOut = false;
        if (windowAway) switchedOut = true;
    }
}
