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
//   if (replayMismatch().tick >= 0) printf("%s", worldPartName(replayMismatch().part));
//   replayRunTo(rec.tickCount);                  // the rest; replayFinished() is now true
//   replayStop();
//
// Headless runs need the datafile in gameData (the unit test main loads it), as the game
// logic does everywhere.
#include "game/recording.h"

struct ReplayMismatch {
    int tick = -1; // the checkpoint tick at which the world first differed; -1: none so far
    int part = -1; // the first WorldPart that differed there
};

// Takes the recording's settings (difficulty, joke and debug mode, language) and generator
// state and sets up a new game, as the game did when it was recorded. `rec` must stay alive
// until replayStop.
void replayStart(const Recording& rec);
int replayTicksRun();
// Every recorded tick has run.
bool replayFinished();
ReplayMismatch replayMismatch();
void replayStop();
bool replayActive();

// For the logic tick: the next recorded input (the crosshair follows it), and the comparison of
// the world with the recording after the tick.
TickInput replayNextInput();
void replayCheckTick();
