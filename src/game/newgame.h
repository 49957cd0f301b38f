#pragma once

// Ticks the game runs on after it was lost, abandoned or won, before the loop returns.
constexpr int END_COUNTDOWN_TICKS = 75;

void newGame();
