#pragma once

// Every value the score is made of. A destroyed saucer and both bonuses at a wave's end count
// times the difficulty (1..3).
constexpr int SCORE_MAX = 99999;
constexpr int SAUCER_POINTS[3] = {10, 30, 50}; // small, medium, big
constexpr int FLOOR_PENALTY = 50;              // lost per bombed floor
constexpr int FLOOR_BONUS = 25;                // per floor still standing at a wave's end
constexpr float ACCURACY_BONUS = 100.0f;       // at a wave's end, times the hit ratio 0..1

void addScore(int points);
void subtractScore(int points);
void updateAccuracy();
