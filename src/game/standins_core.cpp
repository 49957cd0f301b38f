// Stand-ins for the game loop, new game and cannons until they land in their own files.
#include "game/cannons.h"
#include "game/loop.h"

void runGame() {}
void onLogicTimer() {}
void logicTick() {}
void updateAiming() {}
void fireCannon(int) {}
void coolCannons() {}
