// The score with its ceiling and floor, and the hit ratio behind the accuracy bonus.
#include "game/scoring.h"

#include "game/world.h"

void addScore(int points) {
    if (score + points >= SCORE_MAX)
        score = SCORE_MAX;
    else
        score += points;
}

void subtractScore(int points) {
    score -= points;
    if (score < 0) score = 0;
}

// One shell can be credited with several hits in a tick (its slot is taken over by debris that
// hits again), so the ratio is capped at 1.
void updateAccuracy() {
    accuracy = shotsFired > 0 ? shotsHit / shotsFired : 0.0f;
    if (accuracy > 1.0f) accuracy = 1.0f;
}
