#include "frame/display_state.h"

bool fullRedrawRequested = false;
std::atomic<bool> switchedOut{false};
std::atomic<bool> pausedByPlayer{false};
