#pragma once
// Replaying a recorded game through the real logic tick, headless or in the game screen.
//
// The headless runner, replayRunTo, is in game/simulation.h with the other headless runs: it
// drives the logic tick, which reads its input from here.
//
//   static Recording rec;                        // large: keep it out of the stack
//   if (const char* why = readRecordingFile("LASTGAME.ZRP", rec)) puts(why);   // refused
//   replayStart(rec);                            // its settings, generator state and new game
//   replayRunTo(500);                            // ticks 1..500, checkpoints compared on the way
//   if (replayMismatch().tick >= 0) puts(describeMismatch(rec, replayMismatch()));
//   replayRunTo(rec.tickCount);                  // the rest; replayFinished() is now true
//   replayStop();
//
// Headless runs need the datafile in gameData (the unit test main loads it), as the game
// logic does everywhere.
#include "game/recording.h"

struct ReplayMismatch {
    int tick = -1; // the first tick after which the world differed; -1: none so far
    int part = -1; // the first WorldPart that differed then
    // The recording holds no tick digests (format 1), or they agreed by chance: `tick` is the
    // checkpoint where the difference showed, and the worlds parted in the checkpoint spacing
    // before it.
    bool atCheckpoint = false;
};

// Takes the recording's settings (difficulty, joke and debug mode, language) and generator
// state and sets up a new game, as the game did when it was recorded. `rec` must stay alive
// until replayStop.
void replayStart(const Recording& rec);
int replayTicksRun();
// Every recorded tick has run.
bool replayFinished();
ReplayMismatch replayMismatch();
// Where the worlds parted and which two builds they came from, as a clause for a message: "the
// worlds parted in tick 189, in the saucers; recorded by zarnok 1.0.0 on linux/arm64 with GCC
// 12.2.0, replayed by zarnok 1.0.0 on linux/amd64 with GCC 12.2.0". In a static buffer.
const char* describeMismatch(const Recording& rec, const ReplayMismatch& m);
void replayStop();
bool replayActive();

// For the logic tick: the next recorded input (the crosshair follows it), and the comparison of
// the world with the recording after the tick.
TickInput replayNextInput();
void replayCheckTick();
