#include "screens/game_screen.h"

#include <allegro.h>

#include "frame/desktop_window.h"
#include "frame/mouse.h"
#include "frame/pacing.h"
#include "frame/quit_signal.h"
#include "frame/resources.h"
#include "frame/settings.h"
#include "game/loop.h"
#include "game/newgame.h"
#include "game/recording.h"
#include "game/replay.h"
#include "game/world.h"
#include "music/music.h"
#include "render/pointer.h"
#include "render/render.h"
#include "screens/pause.h"
#include "screens/switching.h"

namespace {

int installRealTimer() {
    return install_int_ex(onLogicTimer, BPS_TO_TIMER(LOGIC_TICKS_PER_SECOND));
}

// The one place the game reads the player: the pointer, the buttons, Escape and F12.
TickInput readPlayer() {
    if (mouse_needs_poll()) poll_mouse();
    if (keyboard_needs_poll()) poll_keyboard();
    TickInput in;
    in.mouseX = gameMouseX();
    in.mouseY = gameMouseY();
    in.buttons = mouse_b & 3;
    in.escape = key[KEY_ESC] != 0;
    in.f12 = key[KEY_F12] != 0;
    return in;
}

} // namespace

int (*installLogicTimer)() = installRealTimer;
TickInput (*readTickInput)() = readPlayer;
void (*drawGameFrame)() = renderFrame;
bool logicTimerFailed = false;

void repaintGameScreen() {
    // Back from away: a pause the player made goes on, with its mark; otherwise the game does.
    if (soundInstalled && musicOn && musicPlayer && !gamePaused()) resumeGameMusic();
    fullRedrawRequested = true;
    renderFrame();
    if (gamePaused()) {
        showPauseMark();
    } else {
        confinePointer(true);
    }
}

void leaveGameScreen() {
    confinePointer(false);
    if (soundInstalled && musicOn && musicPlayer) pauseGameMusic();
    showPauseMark();
}

namespace {

// The clock stays installed for the whole program run; later games reuse it. False when it
// could not be installed.
bool ensureLogicTimer() {
    if (!timerInstalled) {
        logicTimerFailed = installLogicTimer() < 0;
        timerInstalled = true;
    }
    return !logicTimerFailed;
}

} // namespace

void runGame() {
    startRecording();
    newGame();
    initStars();

    if (!ensureLogicTimer()) {
        // No clock, no ticks: the end countdown could never run out. The game is over before it
        // starts, and the loop below does not run.
        gameOver = true;
        endCountdown = 0;
    }

    forgetPause();
    confinePointer(true);
    while (endCountdown > 0 && !quitRequested()) {
        serviceDisplaySwitch();
        if (servicePause()) {
            // Paused: no tick, no frame; the mark stands until the pause ends, and the loop
            // waits as any waiting screen does.
            screenLoopPass();
            continue;
        }
        confinePointer(!switchedOut);
        while (logicTicks > 0 && !switchedOut)
            logicTick(readTickInput());
        drawGameFrame();
        waitForWork();
    }
    forgetPause();
    confinePointer(false);

    show_mouse(nullptr);
    takePointerOff();
    finishRecording();
}

ReplayMismatch runReplay(const Recording& rec) {
    replayStart(rec);
    if (!ensureLogicTimer()) {
        replayStop();
        return {};
    }
    logicTicks = 0;
    // Every recorded tick runs, also those the game ran after its countdown had run out.
    while (!replayFinished() && replayMismatch().tick < 0 && !quitRequested()) {
        serviceDisplaySwitch();
        if (keyboard_needs_poll()) poll_keyboard();
        if (key[KEY_ESC]) break;
        // The watcher's own F12 dumps the frame shown; the recorded presses dump nothing.
        if (key[KEY_F12]) screenshotRequested = true;
        while (logicTicks > 0 && !switchedOut && !replayFinished() && replayMismatch().tick < 0)
            logicTick(replayNextInput());
        drawGameFrame();
        waitForWork();
    }
    show_mouse(nullptr);
    takePointerOff();
    const ReplayMismatch m = replayMismatch();
    replayStop();
    return m;
}
