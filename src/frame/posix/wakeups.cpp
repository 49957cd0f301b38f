#include "frame/wakeups.h"

#include <cerrno>
#include <ctime>
#include <semaphore.h>

namespace {

// A process-private POSIX semaphore: sem_post never blocks, and sem_clockwait sleeps in the
// kernel on the monotonic clock, which a change of the wall clock does not move.
struct Count {
    sem_t sem;
    Count() { sem_init(&sem, 0, 0); }
    ~Count() { sem_destroy(&sem); }
};
Count wakeups;

} // namespace

void addWakeup() {
    sem_post(&wakeups.sem);
}

bool takeWakeup(int ms) {
    timespec until;
    clock_gettime(CLOCK_MONOTONIC, &until);
    until.tv_sec += ms / 1000;
    until.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
    if (until.tv_nsec >= 1000000000L) until.tv_sec++, until.tv_nsec -= 1000000000L;
    for (;;) {
        if (sem_clockwait(&wakeups.sem, CLOCK_MONOTONIC, &until) == 0) return true;
        if (errno != EINTR) return false; // ETIMEDOUT
    }
}

void takeAllWakeups() {
    while (sem_trywait(&wakeups.sem) == 0) {
    }
}
