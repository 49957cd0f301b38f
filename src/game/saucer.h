#pragma once
// Flight constants of the saucers.

constexpr int SAUCER_TURN_INTERVAL = 13;            // ticks between course changes
inline constexpr float SAUCER_TURN_STEP = 0.02182f; // radians between candidate headings
constexpr float SAUCER_BAND_TOP = 20.0f;            // at or above it a course change is forced
constexpr float SAUCER_BAND_BOTTOM = 150.0f;        // at or below it likewise
