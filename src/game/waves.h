#pragma once

constexpr int WAVE_COUNT = 30;
constexpr int WAVE_PAUSE_TICKS = 75;

void updateWave();
void startNextWave();
