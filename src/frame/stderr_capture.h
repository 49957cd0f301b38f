#pragma once
// Holds what is written on standard error between the two calls, so that a library's own
// chatter (the sound library's complaints about a missing card) reaches the log instead of the
// player's terminal. Defined per platform; where there is no such chatter it holds nothing.

// Starts holding; false when it cannot (standard error is then left as it is).
bool beginStderrCapture();
// Gives standard error back and hands each line held, without its line end, to `line`.
void endStderrCapture(void (*line)(const char* text));
