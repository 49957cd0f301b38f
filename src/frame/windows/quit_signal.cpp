#include "frame/quit_signal.h"

#include <windows.h>

#include <csignal>

// The console's events stand for the signals they are on Linux, so the exit status says the
// same: Ctrl+C is SIGINT (130), Ctrl+Break SIGBREAK, closing the console SIGHUP (129), logging
// off and shutting down SIGTERM (143). Closing the game's window is the player's own quit.

namespace {

constexpr int SIGNAL_HANGUP = 1; // SIGHUP, which Windows' C library does not name

int signalOf(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
        return SIGINT;
    case CTRL_BREAK_EVENT:
        return SIGBREAK;
    case CTRL_CLOSE_EVENT:
        return SIGNAL_HANGUP;
    default:
        return SIGTERM;
    }
}

// Runs on a thread of its own that Windows starts for the event.
BOOL WINAPI onConsoleEvent(DWORD event) {
    noteQuitSignal(signalOf(event));
    // After these three Windows ends the process as soon as the handler returns (or after
    // five seconds): waiting here gives the game loop the time to leave through its own
    // shutdown, which ends the process first.
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
        Sleep(4500);
    return TRUE;
}

} // namespace

void installQuitSignals() {
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}
