#pragma once
// Shared set-up of the headless unit tests: Allegro with SYSTEM_NONE, 8-bit colour, memory
// bitmaps for backbuffer/restoreArea and the real datafile loaded with its password.
#include <allegro.h>

namespace testsupport {
// Simulated keyboard buffer for readkey()/keypressed() (the real ones misbehave headless).
void pushKey(int ascii, int scancode = 0);
void clearKeys();
int pendingKeys();
} // namespace testsupport
