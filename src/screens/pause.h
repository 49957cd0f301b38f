#pragma once
// The player's pause in a game: P (or the Pause key) stands the world, the clock and the music
// still exactly as switching away does, and shows the pause mark; the same key or a click of
// either button goes on; F12 still writes its screen dump. No logic tick passes while paused, so a
// recording holds nothing of a pause. Switching away shows the same mark; coming back keeps a pause
// the player made.

// Whether the player paused the game.
bool gamePaused();

// One pass of the game loop: reads the pause keys and the click that ends a pause. Returns true
// while the game is paused (the loop then runs no tick and draws no frame).
bool servicePause();

// A new game starts unpaused; a game that ends while paused (a quit signal, the close button)
// lets the pause go without resuming anything.
void forgetPause();

// Shows the mark over the last frame on the window: while paused, and while switched away.
void showPauseMark();
