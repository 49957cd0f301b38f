#include "frame/quit_signal.h"

#include <atomic>

namespace {

std::atomic<int> caught{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

} // namespace

void noteQuitSignal(int sig) {
    int none = 0;
    caught.compare_exchange_strong(none, sig);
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
