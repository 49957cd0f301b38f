#pragma once
#include <atomic>

enum ScreenId : int {
    SCREEN_LANGUAGE = 0,
    SCREEN_MAIN_MENU = 1,
    SCREEN_STORY = 2,
    SCREEN_INSTRUCTIONS = 3,
    SCREEN_TOP_TEN_ENTRY = 4,
    SCREEN_TOP_TEN = 5,
    SCREEN_GAME = 6,
};

extern int currentScreen;
// Shared with the timer callback and the display-switch callbacks.
extern std::atomic<bool> switchedOut;

// The display-switch callbacks. Allegro runs them on its own thread while the main loop
// keeps going (X11 refuses SWITCH_PAUSE), so they only raise flags; the main thread does
// the pausing and repainting in serviceDisplaySwitch().
void onSwitchOut();
void onSwitchIn();

// Called once per pass by every screen loop and the game loop: pauses the music after a
// switch-out and then sleeps until the switch-in, then repaints the current screen, resumes
// the music and lets the logic clock run again.
void serviceDisplaySwitch();
// Repaints the screen named by currentScreen with that screen's own drawing operations.
void repaintCurrentScreen();
