#pragma once
// The world of a running game: three fixed pools with their free stacks, the frame
// sequencer, the star field, the city, the cannons and the game-state values.
// Everything is a fixed global; nothing is allocated during play.
#include <array>
#include <atomic>

struct BITMAP;

// Single precision with pi written as 3.14159, as the game has always computed it.
inline constexpr float DEG_TO_RAD = 3.14159f / 180.0f;
inline constexpr float RAD_TO_DEG = 180.0f / 3.14159f;

constexpr int ANIM_POOL_SIZE = 300;
constexpr int SHOT_POOL_SIZE = 200;
constexpr int ENEMY_POOL_SIZE = 25;
constexpr int STAR_COUNT = 100;

constexpr int STAR_MIN_X = 0;
constexpr int STAR_MAX_X = 639;
constexpr int STAR_MIN_Y = 0;
constexpr int STAR_MAX_Y = 260;

enum AnimMode : int { MODE_LOOP = 0, MODE_LOOP_BACKWARD = 1, MODE_PING_PONG = 2, MODE_ONCE = 3 };
enum ShotType : int { SHOT_SHELL = 0, SHOT_BOMB = 1, SHOT_DEBRIS = 2 };
// What a shot is, which pictures it flies with and what it may hit (see game/collisions.h).
// Debris flies in bursts of four; piece k of a burst is its burst's first kind + k, each piece
// with pictures of its own, except the tunnel's, whose pieces all look alike.
enum ShotKind : int {
    KIND_SHELL = 0,
    KIND_BOMB = 1,
    // 2 is never launched; it would fly and be hit as a bomb.
    KIND_DRILL_BOMB = 3,
    KIND_SMALL_SAUCER_DEBRIS = 4,
    KIND_MEDIUM_SAUCER_DEBRIS = 8,
    KIND_BIG_SAUCER_DEBRIS = 12,
    KIND_FLOOR_DEBRIS = 16,
    KIND_CANNON_DEBRIS = 20,
    KIND_TUNNEL_DEBRIS = 24,
    KIND_COUNT = 25,
};
constexpr int DEBRIS_PER_BURST = 4;

// Bombs of either kind: what a shell can shoot down.
constexpr bool isBombKind(int kind) {
    return kind >= KIND_BOMB && kind <= KIND_DRILL_BOMB;
}
// Debris of any burst: falls, leaves trails and hits nothing.
constexpr bool isDebrisKind(int kind) {
    return kind >= KIND_SMALL_SAUCER_DEBRIS && kind <= KIND_TUNNEL_DEBRIS;
}
enum SaucerSize : int { SAUCER_SMALL = 0, SAUCER_MEDIUM = 1, SAUCER_BIG = 2 };

struct FreeStack {
    int capacity = 0;
    int top = -1;
    // The lowest slot pop() has handed out since the pool was filled: no record below it has
    // been in use since, so the renderer does not look at them.
    int lowestHanded = 0;
    std::array<int, ANIM_POOL_SIZE> entries{}; // large enough for every pool

    void push(int slot);
    int pop();
    int peek() const;
};

struct Animation {
    int drawnX = 0;
    int drawnY = 0;
    bool drawn = false;
    int drawnFrame = 0;
    int delay = 0;
    int countdown = 0;
    int firstFrame = 0;
    int backward = 0;
    int slot = -1;
    int mode = MODE_LOOP;
    int frameCount = 0;
    int frame = 0;
    bool active = false;

    void start(int firstFrame, int frameCount, int mode, int delay, int slot);
    int step();
    // Drawing bookkeeping, implemented by the renderer.
    void drawSprite(BITMAP* target, int x, int y);
    void eraseSprite(BITMAP* source, BITMAP* target);
};

struct Shot {
    float drawnX = 0, drawnY = 0;
    bool drawn = false;
    int drawnFrame = 0;
    float dirX = 0, dirY = 0;
    float speed = 0;
    int type = SHOT_SHELL;
    int slot = 0;
    float x = 0, y = 0;
    Animation anim;
    int kind = KIND_SHELL;
    bool active = false;

    void start(int x, int y, float angle, float speed, int type, int kind, int slot);
    void setHeading(float angle);
    void update();
    void drawSprite(BITMAP* target);
    void eraseSprite(BITMAP* source, BITMAP* target);
};

struct Enemy {
    float drawnX = 0, drawnY = 0;
    bool drawn = false;
    int drawnFrame = 0;
    float dirX = 0, dirY = 0;
    int turnCountdown = 0;
    int speed = 0;
    int size = SAUCER_SMALL;
    int hitPoints = 0;
    int bombs = 0;
    bool bombedBuilding[4] = {false, false, false, false};
    int slot = 0;
    float x = 0, y = 0;
    Animation anim;
    bool active = false;

    void start(int x, int y, float angle, int size, int slot);
    void update();
    void takeHit();
    void drawSprite(BITMAP* target);
    void eraseSprite(BITMAP* source, BITMAP* target);
};

struct Star {
    float x = 0, y = 0;
    float drawnX = 0, drawnY = 0;
    int colour = 25;
    float speed = 0;
};

struct Cannon {
    int x = 0;
    int y = 0;
    bool alive = false;
    int cooldown = 0;
    float heat = 0;
    float deg = 0;
    float d_x = 0;
    float d_y = 0;
};

// Pools and their free stacks.
extern std::array<Animation, ANIM_POOL_SIZE> anims;
extern std::array<int, ANIM_POOL_SIZE> animX;
extern std::array<int, ANIM_POOL_SIZE> animY;
extern std::array<Shot, SHOT_POOL_SIZE> shots;
extern std::array<Enemy, ENEMY_POOL_SIZE> enemies;
extern FreeStack animStack;
extern FreeStack shotStack;
extern FreeStack enmyStack;

extern std::array<Star, STAR_COUNT> stars;
extern Cannon leftCannon;
extern Cannon rightCannon;

// The city.
extern int buildingX[4];
extern int buildingFloors[4];
extern int buildingStartFloors[4];
extern int tunnelX[11];
extern int tunnelY[11];
extern int leftTunnelBroken;
extern int rightTunnelBroken;

// Game state.
extern std::atomic<int> logicTicks; // shared with the timer callback
extern bool timerInstalled;
extern bool gameOver;
extern bool gameWon;
extern int endCountdown;
extern bool screenshotRequested;
// Counts every bomb launched; the shot pass reads it to know when its list of bombs is stale.
extern unsigned bombLaunches;
extern int score;
extern int shownScore;
extern int wave;
extern int difficulty;
extern int wavePause;
extern int spawnTimer;
extern int SOS, MOS, BOS;
extern int STK, MTK, BTK;
extern int buildingBonus;
extern int accuracyBonus;
extern float shotsFired;
extern float shotsHit;
extern float accuracy;
extern float turnAngles[9];

// The generator's whole state as bytes, so a recorded game can be replayed from where its
// draws began (the generator is seeded once per run, so a later game starts mid-sequence).
constexpr int RANDOM_STATE_BYTES = 136;
struct RandomSnapshot {
    std::array<unsigned char, RANDOM_STATE_BYTES> bytes{};
};
RandomSnapshot captureRandomState();
// False, with the generator untouched, for bytes no generator state could hold.
bool randomStateValid(const RandomSnapshot& state);
bool restoreRandomState(const RandomSnapshot& state);

void spawnAnim(int x, int y, int firstFrame, int frameCount, int mode, int delay);
int spawnShot(int x, int y, float angle, float speed, int type, int kind);
void releaseShot(int slot);
void releaseEnemy(int slot);
// Speed k x 0.1 and palette colour of a star of speed step k (1..20).
float starSpeed(int k);
int starColour(int k);
void initStars();
void driftStars();
