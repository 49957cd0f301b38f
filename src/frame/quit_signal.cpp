#include "frame/quit_signal.h"

#include <atomic>

namespace {

// The first signal's number; QUIT_ASKED for the player's own request.
constexpr int QUIT_ASKED = -1;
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
    const int sig = caught.load();
    return sig > 0 ? sig : 0;
}

int quitExitStatus() {
    const int sig = quitSignal();
    return sig ? 128 + sig : 0;
}

void requestQuit() {
    int none = 0;
    caught.compare_exchange_strong(none, QUIT_ASKED);
}

void clearQuitSignal() {
    caught = 0;
}
