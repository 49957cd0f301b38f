#pragma once
// What the game needs of the desktop around it besides the window: a folder for the player's
// files, the datafile's place, a way to tell the player that start-up failed, and which of
// Allegro's drivers are windows. On Linux the launcher script sees to the first three; on
// Windows zarnok.exe is its own launcher.

// Makes the folder of the player's files (the table, the recordings, the log, allegro.cfg)
// the working directory, creating it and its allegro.cfg on first start. False when there is
// no such folder; the game then plays on where it was started.
bool enterPlayerFolder();

// The datafile's path as the game opens it.
const char* datafilePath();

// Shows the reason a start failed where a player who started the game from the desktop sees
// it (the text has gone to standard error and the log already).
void showStartupFailure(const char* text);

// Whether the graphics driver `card` (an id from allegro.cfg) is a windowed one.
bool windowedDriver(int card);
