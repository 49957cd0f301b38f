#include "game/loop.h"

#include <allegro.h>

#include "frame/quit_signal.h"
#include "frame/startup.h"
#include "game/anim_step.h"
#include "game/cannons.h"
#include "game/newgame.h"
#include "game/shots.h"
#include "game/waves.h"
#include "game/world.h"
#include "music/music.h"
#include "render/render.h"
#include "screens/menu.h"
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

void onLogicTimer() {
    if (!switchedOut) ++logicTicks;
}

void logicTick() {
    if (soundInstalled && musicOn) musicTick();
    updateAiming();

    if (keyboard_needs_poll()) poll_keyboard();
    if (key[KEY_ESC]) gameOver = true;
    if (key[KEY_F12]) screenshotRequested = true;

    if (mouse_needs_poll()) poll_mouse();
    const int buttons = mouse_b;
    if ((buttons & 1) && leftCannon.cooldown == 0) fireCannon(CANNON_LEFT);
    if ((buttons & 2) && rightCannon.cooldown == 0) fireCannon(CANNON_RIGHT);

    updateShots();
    if (wavePause == 0) updateWave();
    for (Animation& a : anims)
        stepAnimation(a);
    driftStars();

    // Keeping pace, the count falls to 0 every tick and the barrels cool every tick; catching
    // up after a stall, only every fifth owed tick cools.
    if (--logicTicks % COOLING_PERIOD == 0) coolCannons();

    stepShownScore();
    if (gameOver || gameWon) --endCountdown;
    if (wavePause > 0) --wavePause;
}

void runGame() {
    newGame();
    initStars();

    // The clock stays installed for the whole program run; later games reuse it.
    if (!timerInstalled) {
        logicTimerFailed = installLogicTimer() < 0;
        timerInstalled = true;
    }
    if (logicTimerFailed) {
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
    }

    show_mouse(nullptr);
}
