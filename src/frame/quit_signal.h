#pragma once
// SIGTERM, SIGINT and SIGHUP end the program the way the player does: the signal only raises
// a flag, every waiting loop and the game loop look at it, and the program leaves through its
// normal shutdown (the log closed, the table as saved) with the status 128 + the signal.

// Replaces Allegro's own handlers, which shut the library down inside the signal and abort
// when the screen happens to be locked. Call after allegro_init.
void installQuitSignals();
// The platform's handler reports a signal here (async-signal-safe); the first one counts.
void noteQuitSignal(int sig);
bool quitRequested();
// The number of the first signal caught, 0 when none came.
int quitSignal();
// 0 for a normal end, 128 + the signal after one.
int quitExitStatus();
// The player asked the program to end (the window's close button): every loop ends as after a
// signal, and the exit status stays 0. Safe from any thread; a signal caught first wins.
void requestQuit();
// Forgets a caught signal or request (for tests).
void clearQuitSignal();
