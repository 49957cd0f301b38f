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

void onSwitchOut();
void onSwitchIn();
