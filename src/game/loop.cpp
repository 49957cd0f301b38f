#include "game/loop.h"

#include <allegro.h>

#include "frame/mouse.h"
#include "frame/pacing.h"
#include "frame/quit_signal.h"
#include "frame/settings.h"
#include "frame/startup.h"
#include "game/anim_step.h"
#include "game/cannons.h"
#include "game/newgame.h"
#include "game/recording.h"
#include "game/replay.h"
#include "game/shots.h"
#include "game/waves.h"
#include "game/world.h"
#include "music/music.h"
#include "render/pointer.h"
#include "render/render.h"
#include "screens/switching.h"

namespace {

constexpr int COOLING_PERIOD = 5;
constexpr int SHOWN_SCORE_STEP = 10;

int installRealTimer() {
    return install_int_ex(onLogicTimer, BPS_TO_TIMER(LOGIC_TICKS_PER_SECOND));
}

void stepShownScore() {
    if (shownScore < score) {
        shownScore += SHOWN_SCORE_STEP;
        if (shownScore > score) shownScore = score;
    } else {
        shownScore -= SHOWN_SCORE_STEP;
        if (shownScore < score) shownScore = score;
    }
}

} // namespace

int (*installLogicTimer)() = installRealTimer;
void (*drawGameFrame)() = renderFrame;
bool logicTimerFailed = false;

void repaintGameScreen() {
    if (soundInstalled && musicOn && musicPlayer) resumeGameMusic();
    fullRedrawRequested = true;
    renderFrame();
}

void leaveGameScreen() {
    if (soundInstalled && musicOn && musicPlayer) pauseGameMusic();
}

void onLogicTimer() {
    if (switchedOut) return;
    ++logicTicks;
    if (pacingOn) wakeLoop();
}

TickInput readTickInput() {
    if (replayActive()) return replayNextInput();
    TickInput in;
    if (mouse_needs_poll()) poll_mouse();
    if (keyboard_needs_poll()) poll_keyboard();
    in.mouseX = gameMouseX();
    in.mouseY = gameMouseY();
    in.buttons = mouse_b & 3;
    in.escape = key[KEY_ESC] != 0;
    in.f12 = key[KEY_F12] != 0;
    return in;
}

void logicTick() {
    if (soundInstalled && musicOn) musicTick();
    TickInput in = readTickInput();
    updateAiming(in.mouseX, in.mouseY);

    if (in.escape) gameOver = true;
    if (in.f12) screenshotRequested = true;

    if ((in.buttons & 1) && leftCannon.cooldown == 0) fireCannon(CANNON_LEFT);
    if ((in.buttons & 2) && rightCannon.cooldown == 0) fireCannon(CANNON_RIGHT);

    updateShots();
    if (wavePause == 0) updateWave();
    for (Animation& a : anims)
        stepAnimation(a);
    driftStars();

    // Keeping pace, the count falls to 0 every tick and the barrels cool every tick; catching
    // up after a stall, only every fifth owed tick cools. A replay cools as the recorded count
    // did, whatever its own clock owes.
    const int left = --logicTicks;
    if (!replayActive()) in.owed = left + 1;
    if ((in.owed - 1) % COOLING_PERIOD == 0) coolCannons();

    stepShownScore();
    if (gameOver || gameWon) --endCountdown;
    if (wavePause > 0) --wavePause;
    afterTick(in);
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

    while (endCountdown > 0 && !quitRequested()) {
        serviceDisplaySwitch();
        while (logicTicks > 0 && !switchedOut)
            logicTick();
        drawGameFrame();
        waitForWork();
    }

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
    while (!replayFinished() && replayMismatch().tick < 0) {
        serviceDisplaySwitch();
        if (keyboard_needs_poll()) poll_keyboard();
        if (key[KEY_ESC]) break;
        while (logicTicks > 0 && !switchedOut && !replayFinished() && replayMismatch().tick < 0)
            logicTick();
        drawGameFrame();
        waitForWork();
    }
    show_mouse(nullptr);
    takePointerOff();
    const ReplayMismatch m = replayMismatch();
    replayStop();
    return m;
}
