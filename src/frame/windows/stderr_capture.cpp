// A Windows game has no terminal for the sound driver to fill: nothing is held.
#include "frame/stderr_capture.h"

bool beginStderrCapture() {
    return false;
}

void endStderrCapture(void (*)(const char*)) {}
