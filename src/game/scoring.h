#pragma once

constexpr int SCORE_MAX = 99999;

void addScore(int points);
void subtractScore(int points);
void updateAccuracy();
