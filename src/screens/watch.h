#pragma once

// `zarnok --replay FILE`: plays the recording in the game screen, then returns the program's
// exit status: 0 when it played to its end or Escape stopped it, 1 when it was refused or the
// world stopped matching it. Says either on stdout or stderr and in the debug log.
int watchRecording(const char* path);
