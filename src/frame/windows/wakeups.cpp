#include "frame/wakeups.h"

#include <climits>
#include <windows.h>

namespace {

// A semaphore of the process: releasing never blocks, and the wait sleeps in the kernel.
HANDLE count() {
    static const HANDLE semaphore = CreateSemaphoreW(nullptr, 0, LONG_MAX, nullptr);
    return semaphore;
}

} // namespace

void addWakeup() {
    ReleaseSemaphore(count(), 1, nullptr);
}

bool takeWakeup(int ms) {
    return WaitForSingleObject(count(), static_cast<DWORD>(ms)) == WAIT_OBJECT_0;
}

void takeAllWakeups() {
    while (WaitForSingleObject(count(), 0) == WAIT_OBJECT_0) {
    }
}
