#pragma once
#include <allegro.h>

inline constexpr float GRAVITY = 0.0654f;
inline constexpr float MAX_FALL = 2.1f;

// City geometry as the collision tests see it.
constexpr int BUILDING_WIDTH = 40;
constexpr int BUILDING_BASE_Y = 431; // floors stand on this line
constexpr int FLOOR_HEIGHT = 20;
constexpr int FLOOR_PENALTY = 50; // points lost per bombed floor
constexpr int TUNNEL_SEGMENTS = 11;
constexpr int TUNNEL_TOP_Y = 300; // tunnelY is measured from here

// Set when the city picture must be redrawn; the renderer clears them.
extern bool tunnelChanged;
extern bool buildingsChanged;

bool spritesOverlap(BITMAP* a, BITMAP* b, int dx, int dy);
void hitTestShellSaucer(int shotSlot, int enemyIndex);
void hitTestShellBomb(int shotSlot, int otherSlot);
void hitTestBuildings(int shotSlot);
void hitTestTunnel(int shotSlot);
