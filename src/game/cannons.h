#pragma once

constexpr int CANNON_LEFT = 0;
constexpr int CANNON_RIGHT = 1;
constexpr int FIRE_COOLDOWN = 12;
inline constexpr float HEAT_PER_SHOT = 1.84f;
inline constexpr float HEAT_MAX = 20.0f;
inline constexpr float HEAT_FIRE_LIMIT = 18.28f;
inline constexpr float COOLING_THRESHOLD = 15.0f;
inline constexpr float SHELL_SPEED = 5.0f;

// Aims both barrels at the crosshair and counts down their cooldowns.
void updateAiming(int mouseX, int mouseY);
void fireCannon(int side);
void coolCannons();
