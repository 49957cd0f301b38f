// Stand-ins for the gameplay steps that have not landed yet; each lands in its own file.
#include "game/cannons.h"
#include "game/collisions.h"
#include "game/loop.h"
#include "game/newgame.h"
#include "game/scoring.h"
#include "game/sound.h"
#include "game/waves.h"

bool tunnelChanged = false;
bool buildingsChanged = false;

void newGame() {}
void runGame() {}
void onLogicTimer() {}
void logicTick() {}
void updateAiming() {}
void fireCannon(int) {}
void coolCannons() {}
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
void playSound(int, int, int, int, int) {}
