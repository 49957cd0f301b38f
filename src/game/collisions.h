#pragma once
#include <allegro.h>

#include "game/world.h"

// What each kind of shot may hit. The plain hit tests below and the shot pass's fast lists of
// saucers and bombs both follow this, so a change here changes both.
struct HitTargets {
    bool saucers;
    bool bombs;
    bool buildings;
    bool tunnels;
};
constexpr HitTargets hitTargetsOf(int kind, bool joke) {
    switch (kind) {
    case KIND_SHELL:
        return {true, true, joke, false}; // in joke mode the falling shells bomb the city too
    case KIND_BOMB:
        return {false, false, true, false};
    case KIND_DRILL_BOMB:
        return {false, false, false, true};
    default:
        return {false, false, false, false}; // debris, and the never launched kind 2
    }
}
// Among the shots, a shell can hit a bomb of either kind in flight; among the saucers, any one
// in flight.
inline bool shellCanHit(const Shot& o) {
    return o.active && isBombKind(o.kind);
}
inline bool shellCanHit(const Enemy& e) {
    return e.active;
}

// City geometry as the collision tests see it.
constexpr int BUILDING_WIDTH = 40;
constexpr int BUILDING_BASE_Y = 431; // floors stand on this line
constexpr int FLOOR_HEIGHT = 20;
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
