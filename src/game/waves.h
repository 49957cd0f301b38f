#pragma once

constexpr int WAVE_COUNT = 30;
constexpr int WAVE_PAUSE_TICKS = 75;
constexpr int LAUNCH_INTERVAL = 30;

// Saucers of each size that wave `wave` (1..30) holds on `difficulty` (1..3).
struct WaveCounts {
    int small;
    int medium;
    int big;
};
WaveCounts waveComposition(int difficulty, int wave);

void updateWave();
void startNextWave();
