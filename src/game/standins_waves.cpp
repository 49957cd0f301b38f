// Stand-ins for saucers, shot flight, collisions, waves and scoring until they land in their own files.
#include "game/collisions.h"
#include "game/scoring.h"
#include "game/waves.h"
#include "game/world.h"

bool tunnelChanged = false;
bool buildingsChanged = false;

void Shot::update() {}
void Enemy::start(int, int, float, int, int) {}
void Enemy::update() {}
void Enemy::takeHit() {}
bool spritesOverlap(BITMAP*, BITMAP*, int, int) { return false; }
void hitTestShellSaucer(int, int) {}
void hitTestShellBomb(int, int) {}
void hitTestBuildings(int) {}
void hitTestTunnel(int) {}
void updateWave() {}
void startNextWave() {}
void addScore(int) {}
void subtractScore(int) {}
void updateAccuracy() {}
