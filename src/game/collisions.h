#pragma once
#include <allegro.h>

inline constexpr float GRAVITY = 0.0654f;
inline constexpr float MAX_FALL = 2.1f;

// Set when the city picture must be redrawn; the renderer clears them.
extern bool tunnelChanged;
extern bool buildingsChanged;

bool spritesOverlap(BITMAP* a, BITMAP* b, int dx, int dy);
void hitTestShellSaucer(int shotSlot, int enemyIndex);
void hitTestShellBomb(int shotSlot, int otherSlot);
void hitTestBuildings(int shotSlot);
void hitTestTunnel(int shotSlot);
