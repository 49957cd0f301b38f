#include "screens/switching.h"

#include "frame/language.h"
#include "frame/pacing.h"
#include "frame/quit_signal.h"
#include "frame/startup.h"
#include "music/music.h"
#include "render/render.h"
#include "scores/topten_screen.h"
#include "screens/menu.h"
#include "screens/story.h"

int currentScreen = SCREEN_LANGUAGE;
std::atomic<bool> switchedOut{false};

namespace {
std::atomic<bool> pausePending{false};
std::atomic<bool> repaintPending{false};
} // namespace

void onSwitchOut() {
    switchedOut = true;
    pausePending = true;
}

void onSwitchIn() {
    repaintPending = true;
    wakeLoop();
}

void repaintCurrentScreen() {
    switch (currentScreen) {
    case SCREEN_LANGUAGE:
        drawLanguageScreen();
        break;
    case SCREEN_MAIN_MENU:
        drawMainMenu();
        drawMenuItems();
        break;
    case SCREEN_STORY:
        drawStoryScreen();
        break;
    case SCREEN_INSTRUCTIONS:
        drawMissionScreen();
        break;
    case SCREEN_TOP_TEN_ENTRY:
        drawNameEntryScreen();
        drawNameEntryField();
        break;
    case SCREEN_TOP_TEN:
        drawTopTenScreen();
        break;
    case SCREEN_GAME:
        if (soundInstalled && musicOn && musicPlayer) resumeGameMusic();
        fullRedrawRequested = true;
        renderFrame();
        break;
    default:
        break;
    }
}

void serviceDisplaySwitch() {
    if (pausePending.exchange(false)) {
        if (soundInstalled && musicOn && currentScreen == SCREEN_GAME && musicPlayer)
            pauseGameMusic();
    }
    // Away, there is nothing to show and nothing may move: sleep until the window is back, or
    // until a quit signal asks every loop to end.
    restUntil([] { return !switchedOut || repaintPending.load() || quitRequested(); });
    if (repaintPending.exchange(false)) {
        repaintCurrentScreen();
        switchedOut = false;
    }
}
