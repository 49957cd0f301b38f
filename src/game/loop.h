#pragma once

constexpr int LOGIC_TICKS_PER_SECOND = 25;
constexpr int END_COUNTDOWN_TICKS = 75;

void runGame();
void onLogicTimer();
// One logic tick, exactly as the game loop runs it (tests and benchmarks call it directly).
void logicTick();
