#pragma once
// The pass over the shot pool that the game loop makes once per tick.

// A shot's flight: gravity pulls debris, bombs (and shells in joke mode) down each tick, up to
// a greatest fall.
inline constexpr float GRAVITY = 0.0654f;
inline constexpr float MAX_FALL = 2.1f;

// Updates shot slots 0..199 in order, as the loop must; shells then look for bombs only among
// the slots that held one when the pass began (or when the last bomb was launched).
void updateShots();
