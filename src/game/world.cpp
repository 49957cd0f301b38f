#include "game/world.h"

std::array<Animation, ANIM_POOL_SIZE> anims;
std::array<int, ANIM_POOL_SIZE> animX;
std::array<int, ANIM_POOL_SIZE> animY;
std::array<Shot, SHOT_POOL_SIZE> shots;
std::array<Enemy, ENEMY_POOL_SIZE> enemies;
FreeStack animStack{ANIM_POOL_SIZE};
FreeStack shotStack{SHOT_POOL_SIZE};
FreeStack enmyStack{ENEMY_POOL_SIZE};
std::array<Star, STAR_COUNT> stars;
Cannon leftCannon;
Cannon rightCannon;

int buildingX[4];
int buildingFloors[4];
int buildingStartFloors[4];
int tunnelX[11];
int tunnelY[11];
int leftTunnelBroken;
int rightTunnelBroken;

std::atomic<int> logicTicks{0};
bool timerInstalled = false;
bool gameOver = false;
bool gameWon = false;
int endCountdown = 0;
bool screenshotRequested = false;
int score = 0;
int shownScore = 0;
int wave = 0;
int difficulty = 1;
int wavePause = 0;
int spawnTimer = 0;
int SOS, MOS, BOS;
int STK, MTK, BTK;
int buildingBonus = 0;
int accuracyBonus = 0;
float shotsFired = 0;
float shotsHit = 0;
float accuracy = 0;
float turnAngles[9];
bool randomSeeded = false;

// Stand-ins until the world lands.
void FreeStack::push(int) {}
int FreeStack::pop() { return -1; }
int FreeStack::peek() const { return -1; }
void Animation::start(int, int, int, int, int) {}
int Animation::step() { return frame; }
void Shot::start(int, int, float, float, int, int, int) {}
void Shot::setHeading(float) {}
int randomBelow(int) { return 0; }
void seedRandom(unsigned) {}
void spawnAnim(int, int, int, int, int, int) {}
int spawnShot(int, int, float, float, int, int) { return -1; }
void releaseShot(int) {}
void releaseEnemy(int) {}
void initStars() {}
void driftStars() {}
