#include "frame/quit_signal.h"

#include <csignal>
#include <initializer_list>

namespace {

extern "C" void onQuitSignal(int sig) {
    noteQuitSignal(sig);
}

} // namespace

void installQuitSignals() {
    struct sigaction sa = {};
    sa.sa_handler = onQuitSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaction(sig, &sa, nullptr);
}
