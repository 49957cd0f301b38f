#include "frame/display_loss.h"

#include <X11/Xlib.h>

#include <atomic>
#include <unistd.h>

#include "frame/debuglog.h"
#include "frame/safe_file.h"

namespace {

std::atomic<bool> ending{false};

int onDisplayLost(Display*) {
    if (ending.exchange(true)) {
        for (;;)
            pause(); // the first thread ends the process
    }
    stopFileWrites();
    waitForFileWrites();
    // Fixed texts only: the main thread may be using messageBuffer right now.
    debugLog("Display lost.");
    if (debugLogEnabled && debugLogOpen && startupMessages[22]) debugLog(startupMessages[22]);
    _exit(DISPLAY_LOST_STATUS);
}

} // namespace

void installDisplayLossHandler() {
    XSetIOErrorHandler(onDisplayLost);
}
