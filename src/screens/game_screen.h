#pragma once
// The game screen: the loop that runs the logic ticks the clock owes (game/loop.h) and draws a
// frame on every pass, for a game played or a recording watched.

// Plays one game: new world, the 25 Hz logic clock, a frame on every pass, and a return 75 ticks
// after the game was lost, abandoned or won.
void runGame();
// Plays a recording in the game screen at the game's pace until it ends, a checkpoint does not
// match (returned) or the player presses Escape.
struct Recording;
struct ReplayMismatch;
ReplayMismatch runReplay(const Recording& rec);

// The game screen's hand-over to the display switch: a whole frame drawn afresh (the music
// resumed first), and the music paused while away.
void repaintGameScreen();
void leaveGameScreen();

// Installs onLogicTimer at 25 ticks per second; negative when the library refuses. A headless
// run replaces it, because install_int_ex crashes without a system driver.
extern int (*installLogicTimer)();
// The player's input for one logic tick, read from the mouse and the keyboard; a headless run
// replaces it with its script.
struct TickInput;
extern TickInput (*readTickInput)();
// Draws one frame of the game loop; renderFrame unless a headless run replaces it.
extern void (*drawGameFrame)();
// The clock could not be installed in this program run; every game then ends at once.
extern bool logicTimerFailed;
