#include "game/replay.h"

#include <allegro.h>

#include "frame/mouse.h"
#include "frame/settings.h"
#include "frame/texts.h"
#include "game/newgame.h"

namespace {

const Recording* source = nullptr;
int ticksRun = 0;
ReplayMismatch mismatch;

} // namespace

void replayStart(const Recording& rec) {
    source = nullptr;
    stopRecording();
    difficulty = rec.difficulty;
    jokeMode = rec.jokeMode;
    debugMode = rec.debugMode;
    selectUiTexts(rec.language);
    restoreRandomState(rec.random);
    newGame();
    initStars();
    source = &rec;
    ticksRun = 0;
    mismatch = ReplayMismatch{};
}

int replayTicksRun() {
    return ticksRun;
}

bool replayFinished() {
    return !source || ticksRun >= source->tickCount;
}

ReplayMismatch replayMismatch() {
    return mismatch;
}

void replayStop() {
    source = nullptr;
}

bool replayActive() {
    return source != nullptr;
}

TickInput replayNextInput() {
    TickInput in = source->ticks[ticksRun];
    // The crosshair is drawn where the recorded pointer was.
    placeGameMouse(in.mouseX, in.mouseY);
    setGameMouseVariables(in.mouseX, in.mouseY);
    return in;
}

void replayCheckTick() {
    ++ticksRun;
    if (mismatch.tick >= 0) return;
    // The ticks after the last checkpoint are held to the results the game ended with (unless
    // the recording was cut at its longest and the game went on).
    if (ticksRun == source->tickCount && source->tickCount < RECORDING_MAX_TICKS &&
        (score != source->finalScore || wave != source->finalWave ||
         accuracy != source->finalHitRatio)) {
        mismatch = ReplayMismatch{ticksRun, PART_SCORE};
        return;
    }
    const int every = source->checkpointTicks;
    if (ticksRun % every != 0) return;
    const int k = ticksRun / every - 1;
    if (k >= source->checkpointCount) return;
    const int part = firstDifferentPart(hashWorld(), source->checkpoints[k]);
    if (part >= 0) mismatch = ReplayMismatch{ticksRun, part};
}
