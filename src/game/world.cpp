#include "game/world.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>

#include "game/portable_math.h"
#include "game/random.h"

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
unsigned bombLaunches = 0;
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

namespace {

// Pictures of each shot kind: first frame, count and mode of its sequencer. Kind 2 never
// flies; it borrows the bomb's pictures so that a stray one would still draw something.
struct KindFrames {
    int first;
    int count;
    int mode;
};
constexpr std::array<KindFrames, KIND_COUNT> kindFrames{{
    {161, 8, MODE_LOOP}, {46, 9, MODE_LOOP},  {46, 9, MODE_LOOP},  {119, 10, MODE_PING_PONG},
    {182, 4, MODE_LOOP}, {186, 4, MODE_LOOP}, {190, 4, MODE_LOOP}, {194, 4, MODE_LOOP},
    {130, 4, MODE_LOOP}, {134, 4, MODE_LOOP}, {138, 4, MODE_LOOP}, {142, 4, MODE_LOOP},
    {22, 4, MODE_LOOP},  {26, 4, MODE_LOOP},  {30, 4, MODE_LOOP},  {34, 4, MODE_LOOP},
    {60, 4, MODE_LOOP},  {64, 4, MODE_LOOP},  {68, 4, MODE_LOOP},  {72, 4, MODE_LOOP},
    {102, 4, MODE_LOOP}, {106, 4, MODE_LOOP}, {110, 4, MODE_LOOP}, {114, 4, MODE_LOOP},
    {157, 4, MODE_LOOP},
}};
constexpr int SHOT_ANIM_DELAY = 5;

constexpr int SHELL_MUZZLE_OFFSET = 37;
constexpr int MUZZLE_FLASH_FIRST = 76;
constexpr int MUZZLE_FLASH_COUNT = 12;

// The star colour by speed step k = 1..20 (speed k x 0.1): 26 - 5 x speed as the game has
// always rounded it, faster stars darker.
constexpr std::array<int, 20> starColours{25, 25, 24, 24, 23, 22, 22, 22, 21, 21,
                                          20, 19, 19, 19, 18, 18, 17, 16, 16, 16};

} // namespace

void FreeStack::push(int slot) {
    if (slot == -1) return;
    if (top + 1 >= capacity) return;
    ++top;
    entries[top] = slot;
}

int FreeStack::pop() {
    if (top < 0) return -1;
    const int slot = entries[top--];
    lowestHanded = std::min(lowestHanded, slot);
    return slot;
}

int FreeStack::peek() const {
    if (top < 0) return -1;
    return entries[top];
}

void Animation::start(int first, int count, int animMode, int givenDelay, int ownSlot) {
    firstFrame = first;
    frame = first;
    frameCount = count;
    mode = animMode;
    backward = 0;
    slot = ownSlot;
    delay = givenDelay / 2;
    countdown = 0;
    if (mode == MODE_ONCE) frame = first - 1;
    active = true;
}

int Animation::step() {
    if (!active) return frame;
    if (countdown > 0) {
        --countdown;
        return frame;
    }
    switch (mode) {
    case MODE_LOOP:
    case MODE_ONCE:
        ++frame;
        if (frame == firstFrame + frameCount) {
            frame = firstFrame;
            if (mode == MODE_ONCE) {
                // The only way a pool animation gives its slot back.
                active = false;
                animStack.push(slot);
                slot = -1;
            }
        }
        break;
    case MODE_LOOP_BACKWARD:
        if (frame == firstFrame) frame = firstFrame + frameCount;
        if (frame > firstFrame) --frame;
        break;
    case MODE_PING_PONG:
        if (backward == 0) {
            if (frame + 1 < firstFrame + frameCount) {
                ++frame;
                break;
            }
            backward = 1;
        }
        if (frame > firstFrame) {
            --frame;
        } else {
            frame = firstFrame + 1;
            backward = 0;
        }
        break;
    default:
        break;
    }
    countdown = delay;
    return frame;
}

void Shot::start(int startX, int startY, float angle, float givenSpeed, int shotType, int shotKind,
                 int ownSlot) {
    slot = ownSlot;
    dirX = static_cast<float>(portableCos(angle));
    dirY = static_cast<float>(portableSin(angle));
    x = static_cast<float>(startX);
    y = static_cast<float>(startY);
    speed = givenSpeed;
    type = shotType;
    kind = shotKind;
    if (type == SHOT_SHELL) {
        // Shells leave from the mouth of the barrel, with a muzzle flash there.
        x += dirX * SHELL_MUZZLE_OFFSET;
        y += dirY * SHELL_MUZZLE_OFFSET;
        speed *= 2;
        spawnAnim(static_cast<int>(x), static_cast<int>(y), MUZZLE_FLASH_FIRST, MUZZLE_FLASH_COUNT,
                  MODE_ONCE, 1);
    } else if (type == SHOT_BOMB || type == SHOT_DEBRIS) {
        speed *= 2;
    }
    if (isBombKind(kind)) bombLaunches = bombLaunches + 1;
    const KindFrames& k = kindFrames[(kind >= 0 && kind < KIND_COUNT) ? kind : KIND_SHELL];
    anim.start(k.first, k.count, k.mode, SHOT_ANIM_DELAY, -1);
    active = true;
}

void Shot::setHeading(float angle) {
    dirX = static_cast<float>(portableCos(angle));
    dirY = static_cast<float>(portableSin(angle));
}

namespace {

constexpr int TABLE_WORDS = RandomState::WORDS + 1; // the type word, then the generator's words
constexpr int FRONT_AT = TABLE_WORDS * 4;
constexpr int REAR_AT = FRONT_AT + 4;
// The type word the C library's additive generator of this size leaves in front of its table
// once seeded; recordings have always carried it.
constexpr uint32_t TABLE_TYPE = 3;

void putWord(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

uint32_t getWord(const unsigned char* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

} // namespace

// The 32 words of the table (a type word, then the generator's 31), then where the two taps stand
// in it, counted from the type word: the layout the recording file has always had.
RandomSnapshot captureRandomState() {
    if (!gameRandom.seeded) seedRandom(static_cast<unsigned>(std::time(nullptr)));
    RandomSnapshot out;
    putWord(&out.bytes[0], TABLE_TYPE);
    for (int i = 0; i < RandomState::WORDS; ++i)
        putWord(&out.bytes[(i + 1) * 4], gameRandom.words[i]);
    putWord(&out.bytes[FRONT_AT], static_cast<uint32_t>(gameRandom.front + 1));
    putWord(&out.bytes[REAR_AT], static_cast<uint32_t>(gameRandom.rear + 1));
    return out;
}

bool randomStateValid(const RandomSnapshot& state) {
    const uint32_t front = getWord(&state.bytes[FRONT_AT]);
    const uint32_t rear = getWord(&state.bytes[REAR_AT]);
    constexpr uint32_t WORDS = RandomState::WORDS;
    if (front < 1 || front > WORDS || rear < 1 || rear > WORDS) return false;
    return (front + WORDS - rear) % WORDS == RandomState::SEPARATION;
}

bool restoreRandomState(const RandomSnapshot& state) {
    if (!randomStateValid(state)) return false;
    for (int i = 0; i < RandomState::WORDS; ++i)
        gameRandom.words[i] = getWord(&state.bytes[(i + 1) * 4]);
    gameRandom.front = static_cast<int>(getWord(&state.bytes[FRONT_AT])) - 1;
    gameRandom.rear = static_cast<int>(getWord(&state.bytes[REAR_AT])) - 1;
    gameRandom.seeded = true;
    return true;
}

void spawnAnim(int x, int y, int firstFrame, int frameCount, int mode, int delay) {
    const int s = animStack.peek();
    if (s == -1) return;
    animX[s] = x;
    animY[s] = y;
    anims[s].start(firstFrame, frameCount, mode, delay, s);
    animStack.pop();
}

int spawnShot(int x, int y, float angle, float speed, int type, int kind) {
    const int s = shotStack.peek();
    if (s == -1) return -1;
    shots[s].start(x, y, angle, speed, type, kind, s);
    return shotStack.pop();
}

void releaseShot(int slot) {
    shotStack.push(slot);
}

void releaseEnemy(int slot) {
    enmyStack.push(slot);
}

float starSpeed(int k) {
    return static_cast<float>(k * 0.1);
}

int starColour(int k) {
    return starColours[k - 1];
}

void initStars() {
    for (Star& s : stars) {
        s.x = static_cast<float>(STAR_MIN_X + randomBelow(STAR_MAX_X + 1 - STAR_MIN_X));
        s.y = static_cast<float>(STAR_MIN_Y + randomBelow(STAR_MAX_Y + 1 - STAR_MIN_Y));
        const int k = randomBelow(20) + 1;
        s.speed = starSpeed(k);
        s.colour = starColour(k);
        s.drawnX = s.x;
        s.drawnY = s.y;
    }
}

void driftStars() {
    for (Star& s : stars) {
        s.x -= s.speed;
        if (s.x < STAR_MIN_X) s.x = STAR_MAX_X;
    }
}
