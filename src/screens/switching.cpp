#include "screens/switching.h"

int currentScreen = SCREEN_LANGUAGE;
std::atomic<bool> switchedOut{false};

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
}

void repaintCurrentScreen() {
    if (currentRepaint) currentRepaint();
}

void serviceDisplaySwitch() {
    if (pausePending.exchange(false)) {
        if (currentAway) currentAway();
    }
    if (repaintPending.exchange(false)) {
        repaintCurrentScreen();
        switchedOut = false;
    }
}
