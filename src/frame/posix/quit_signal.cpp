#include "frame/quit_signal.h"

#include <atomic>
#include <csignal>

namespace {

std::atomic<int> caught{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

extern "C" void onQuitSignal(int sig) {
    int none = 0;
    caught.compare_exchange_strong(none, sig);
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

bool quitRequested() {
    return caught.load(std::memory_order_relaxed) != 0;
}

int quitSignal() {
    return caught.load();
}

int quitExitStatus() {
    int sig = caught.load();
    return sig ? 128 + sig : 0;
}

void clearQuitSignal() {
    caught = 0;
}
