#pragma once
// Pacing: a loop with nothing to do sleeps until the next logic tick or the next input instead
// of passing again at once. Nothing on the screen changes between those, so no frame comes
// later than it would by spinning; the CPU is left alone in between. Off (the default) every
// loop polls and draws as fast as the machine allows.

// Set from allegro.cfg or the command line before the first loop runs.
extern bool pacingOn;

// Reads the setting from the program's section of allegro.cfg ([zarnok] pacing = 1) and, when
// it or the command line asks for pacing, hooks the keyboard and the mouse so that their input
// wakes a sleeping loop. Called once after the keyboard and the mouse are installed.
void setUpPacing(bool askedOnCommandLine);

// With pacing on: returns at the next tick, input or display switch (at once when one came
// since the last call). Off: returns at once.
void waitForWork();

// Wakes a loop sleeping in waitForWork or restUntil. Safe from Allegro's timer and input
// threads: it never blocks.
void wakeLoop();

// Sleeps, whether or not pacing is on, until `done()` holds, looking again at every wakeLoop.
void restUntil(bool (*done)());
