#pragma once
// Two facts about the window that the game logic, the logic clock, the display switch and the
// renderer all touch. They live down here so that each of those can reach them without
// depending on the others: the new-game set-up raises both, the renderer reads one, the
// display switch and the clock the other.
#include <atomic>

// Set by the new-game set-up and the display switch: the next frame rebuilds restoreArea whole.
extern bool fullRedrawRequested;
// The window is switched away: the logic clock owes no ticks and the loops sleep. Shared with
// the timer callback and the display-switch callbacks, which run on Allegro's threads.
extern std::atomic<bool> switchedOut;
// The player paused the game (P or Pause): the logic clock owes no ticks, as when switched away.
extern std::atomic<bool> pausedByPlayer;
