#include "screens/pause.h"

#include <allegro.h>

#include "frame/desktop_window.h"
#include "frame/display_state.h"
#include "frame/resources.h"
#include "frame/settings.h"
#include "game/world.h"
#include "music/music.h"
#include "music/music_player.h"
#include "render/pause_mark.h"
#include "render/pointer.h"
#include "render/present.h"
#include "render/render.h"

namespace {

bool keyWasDown = false;
bool buttonWasDown = false;
bool clickPressed = false; // a button went down during the pause; its release ends it
bool dumpKeyWasDown = false;

bool pauseKeyDown() {
    if (keyboard_needs_poll()) poll_keyboard();
    return key[KEY_P] || key[KEY_PAUSE];
}

bool buttonDown() {
    if (mouse_needs_poll()) poll_mouse();
    return (mouse_b & 3) != 0;
}

void startPause() {
    pausedByPlayer = true;
    if (soundInstalled && musicOn && musicPlayer) pauseGameMusic();
    confinePointer(false);
    // A button or F12 held when the pause began does nothing: only a new press counts.
    buttonWasDown = buttonDown();
    clickPressed = false;
    dumpKeyWasDown = key[KEY_F12] != 0;
    showPauseMark();
}

void endPause() {
    show_mouse(nullptr);
    pausedByPlayer = false;
    if (soundInstalled && musicOn && musicPlayer) resumeGameMusic();
    // The mark goes with the next frame, which draws everything again.
    fullRedrawRequested = true;
}

} // namespace

bool gamePaused() {
    return pausedByPlayer;
}

bool servicePause() {
    const bool keyDown = pauseKeyDown();
    const bool pressed = keyDown && !keyWasDown;
    keyWasDown = keyDown;
    if (!pausedByPlayer) {
        if (pressed) startPause();
        return pausedByPlayer;
    }
    const bool button = buttonDown();
    if (button && !buttonWasDown) clickPressed = true;
    const bool clicked = clickPressed && !button;
    buttonWasDown = button;
    if (pressed || clicked) {
        endPause();
        return false;
    }
    // F12 keeps its screen dump while paused: the world as it stands, written by a frame drawn
    // outside any tick, so the recording knows nothing of it.
    const bool dumpKey = key[KEY_F12] != 0;
    if (dumpKey && !dumpKeyWasDown) {
        screenshotRequested = true;
        renderFrame();
        showPauseMark();
    }
    dumpKeyWasDown = dumpKey;
    return true;
}

void forgetPause() {
    pausedByPlayer = false;
    keyWasDown = buttonWasDown = clickPressed = dumpKeyWasDown = false;
}

void showPauseMark() {
    // The game's crosshair stands where the pointer was; while the game stands still the pointer
    // is free, so Allegro's own pointer follows it instead.
    takePointerOff();
    drawPauseMark();
    presentWhole();
    show_mouse(screen);
}
