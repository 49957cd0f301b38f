#include "game/loop.h"

#include "frame/display_state.h"
#include "frame/pacing.h"
#include "frame/resources.h"
#include "frame/settings.h"
#include "game/anim_step.h"
#include "game/cannons.h"
#include "game/recording.h"
#include "game/replay.h"
#include "game/shots.h"
#include "game/waves.h"
#include "game/world.h"
#include "music/music.h"

namespace {

constexpr int COOLING_PERIOD = 5;
constexpr int SHOWN_SCORE_STEP = 10;

// The step of 10 is clamped to land on the real score: from 95 toward 100 it reaches 105 and is
// cut to 100. With both equal the second branch takes 10 off and the clamp restores it, so nothing
// moves.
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

void onLogicTimer() {
    if (switchedOut || pausedByPlayer) return;
    ++logicTicks;
    if (pacingOn) wakeLoop();
}

void logicTick(TickInput in) {
    if (soundInstalled && musicOn) musicTick();
    updateAiming(in.mouseX, in.mouseY);

    if (in.escape) gameOver = true;
    // A recording's F12 presses are its player's; a replay writes nothing into the watcher's files.
    if (in.f12 && !replayActive()) screenshotRequested = true;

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
    if (replayActive())
        replayCheckTick();
    else
        afterTick(in);
}
