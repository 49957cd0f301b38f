#pragma once
#include "frame/display_state.h" // switchedOut, which the callbacks below raise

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

// Makes `id` the current screen. The switching module knows no screen's drawing: each screen
// hands over how it is repainted after the display comes back and, when it has something to
// pause, what to do when the display goes away (null for nothing).
void enterScreen(int id, void (*repaint)(), void (*away)() = nullptr);

// The display-switch callbacks. Allegro runs them on its own thread while the main loop
// keeps going (X11 refuses SWITCH_PAUSE), so they only raise flags; the main thread does
// the pausing and repainting in serviceDisplaySwitch().
void onSwitchOut();
void onSwitchIn();

// Called once per pass by every screen loop and the game loop: after a switch-out runs the
// current screen's `away` (the game pauses its music) and then sleeps until the switch-in;
// after it repaints the current screen (the game also resumes its music) and lets the logic
// clock run again.
void serviceDisplaySwitch();
// What serviceDisplaySwitch also looks at first each pass: the window and fullscreen switch
// (screens/display_mode.h), handed over by main; true from it repaints the current screen.
void handDisplayModeService(bool (*service)());
// Repaints the current screen with the repaint it handed over.
void repaintCurrentScreen();
