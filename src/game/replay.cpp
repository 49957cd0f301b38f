#include "game/replay.h"

#include <allegro.h>

#include <cstdio>

#include "frame/build_info.h"
#include "frame/mouse.h"
#include "frame/settings.h"
#include "frame/texts.h"
#include "game/newgame.h"
#include "version.h"

namespace {

const Recording* source = nullptr;
int ticksRun = 0;
ReplayMismatch mismatch;
// The tick after which the whole world's digest first differed while no part's did; the part is
// named at the next tick that shows it.
int partedAt = -1;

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
    partedAt = -1;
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
    const int every = source->checkpointTicks;
    const int k = ticksRun / every - 1;
    const bool checkpoint = ticksRun % every == 0 && k < source->checkpointCount;
    const bool last = ticksRun == source->tickCount;
    if (!source->hasTickDigests && !checkpoint && !last) return;
    const WorldHash world = hashWorld();
    if (source->hasTickDigests) {
        const TickDigest& recorded = source->tickDigests[ticksRun - 1];
        const TickDigest now = digestOf(world);
        if (now != recorded) {
            if (partedAt < 0) partedAt = ticksRun;
            const int part = firstDifferentPart(now, recorded);
            if (part >= 0) {
                mismatch = ReplayMismatch{partedAt, part, false};
                return;
            }
        }
    }
    const int at = partedAt >= 0 ? partedAt : ticksRun;
    // The ticks after the last checkpoint are held to the results the game ended with (unless
    // the recording was cut at its longest and the game went on).
    if (last && source->tickCount < RECORDING_MAX_TICKS &&
        (score != source->finalScore || wave != source->finalWave ||
         accuracy != source->finalHitRatio)) {
        mismatch = ReplayMismatch{at, PART_SCORE, partedAt < 0};
        return;
    }
    if (checkpoint) {
        const int part = firstDifferentPart(world, source->checkpoints[k]);
        if (part >= 0) {
            mismatch = ReplayMismatch{at, part, partedAt < 0};
            return;
        }
    }
    if (last && partedAt >= 0) mismatch = ReplayMismatch{partedAt, -1, false};
}

const char* describeMismatch(const Recording& rec, const ReplayMismatch& m) {
    static char text[320];
    char recorder[96];
    if (rec.platform[0] || rec.compiler[0])
        std::snprintf(recorder, sizeof recorder, "zarnok %.*s on %.*s with %.*s",
                      GAME_VERSION_LENGTH, rec.gameVersion, BUILD_PLATFORM_LENGTH, rec.platform,
                      BUILD_COMPILER_LENGTH, rec.compiler);
    else
        std::snprintf(recorder, sizeof recorder, "zarnok %.*s (platform and compiler not recorded)",
                      GAME_VERSION_LENGTH, rec.gameVersion);
    char where[128];
    if (m.atCheckpoint)
        std::snprintf(where, sizeof where,
                      "the worlds differ at the checkpoint of tick %d, in the %s (they parted "
                      "at most %d ticks before)",
                      m.tick, worldPartName(m.part), rec.checkpointTicks);
    else
        std::snprintf(where, sizeof where, "the worlds parted in tick %d, in %s%s", m.tick,
                      m.part >= 0 ? "the " : "",
                      m.part >= 0 ? worldPartName(m.part) : "a part the digests do not name");
    std::snprintf(text, sizeof text, "%s; recorded by %s, replayed by zarnok %s on %s with %s",
                  where, recorder, ZARNOK_VERSION_STRING, BUILD_PLATFORM, BUILD_COMPILER);
    return text;
}
