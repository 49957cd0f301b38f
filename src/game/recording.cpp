/*
 * Records a game as its starting state plus the input of each logic tick, with hashes of the world
 * by which two runs can be compared part by part. startRecording stores the settings and the
 * random state, afterTick then appends one input and one digest per tick, and finishRecording or
 * stopRecording ends it. Full hashes are kept only at checkpoints; in between, the small digest
 * has to do. Sound requests are folded into a running hash as they arrive, while the other parts
 * are read from the world's globals when hashWorld runs.
 */
#include "game/recording.h"

#include <bit>
#include <cstring>

#include "frame/build_info.h"
#include "frame/settings.h"
#include "frame/texts.h"
#include "version.h"

// Keeps its contents after recording ends, until the next startRecording resets the counts.
Recording liveRecording;

namespace {

bool recording = false;
// Grows with each noteSoundRequest, whether or not a recording is running.
uint32_t soundRequests = 0;

// FNV-1a over the values, field by field: the same numbers give the same hash whatever the
// compiler does with padding.
struct Hasher {
    uint32_t h = 2166136261u;
    void add(uint32_t v) {
        // Bytes are taken by shifting, lowest first, so the machine's byte order does not matter:
        // 0x0102 goes in as 02, 01, 00, 00.
        for (int i = 0; i < 4; ++i) {
            h ^= (v >> (8 * i)) & 0xFF;
            h *= 16777619u;
        }
    }
    void add(int v) { add(static_cast<uint32_t>(v)); }
    void add(bool v) { add(v ? 1u : 0u); }
    // The exact bits count, so a difference in the last place shows, and 0.0 and -0.0 hash
    // differently.
    void add(float v) { add(std::bit_cast<uint32_t>(v)); }
    void add(const Animation& a) {
        add(a.active);
        add(a.slot);
        add(a.firstFrame);
        add(a.frameCount);
        add(a.frame);
        add(a.mode);
        add(a.delay);
        add(a.countdown);
        add(a.backward);
    }
};

uint32_t hashShots() {
    Hasher h;
    for (const Shot& s : shots) {
        h.add(s.active);
        // A free entry adds only its flag; leftovers from its last use must not make two equal
        // worlds differ.
        if (!s.active) continue;
        h.add(s.slot);
        h.add(s.type);
        h.add(s.kind);
        h.add(s.x);
        h.add(s.y);
        h.add(s.dirX);
        h.add(s.dirY);
        h.add(s.speed);
        h.add(s.anim);
    }
    return h.h;
}

// The order of the fields is part of the hash. turnAngles is left out because Enemy::update fills
// it afresh before reading it.
uint32_t hashSaucers() {
    Hasher h;
    for (const Enemy& e : enemies) {
        h.add(e.active);
        if (!e.active) continue;
        h.add(e.slot);
        h.add(e.size);
        h.add(e.x);
        h.add(e.y);
        h.add(e.dirX);
        h.add(e.dirY);
        h.add(e.speed);
        h.add(e.turnCountdown);
        h.add(e.hitPoints);
        h.add(e.bombs);
        for (bool b : e.bombedBuilding)
            h.add(b);
        h.add(e.anim);
    }
    return h.h;
}

uint32_t hashAnimations() {
    Hasher h;
    for (int i = 0; i < ANIM_POOL_SIZE; ++i) {
        h.add(anims[i].active);
        if (!anims[i].active) continue;
        h.add(animX[i]);
        h.add(animY[i]);
        h.add(anims[i]);
    }
    return h.h;
}

uint32_t hashFreeStacks() {
    Hasher h;
    for (const FreeStack* s : {&animStack, &shotStack, &enmyStack}) {
        h.add(s->top);
        // top is the index of the last entry in use, so at -1 nothing is read; entries above it
        // are stale and stay out.
        for (int i = 0; i <= s->top && i < static_cast<int>(s->entries.size()); ++i)
            h.add(s->entries[i]);
    }
    return h.h;
}

uint32_t hashScore() {
    Hasher h;
    for (int v : {score, shownScore, wave, difficulty, wavePause, spawnTimer, SOS, MOS, BOS, STK,
                  MTK, BTK, buildingBonus, accuracyBonus, endCountdown})
        h.add(v);
    h.add(shotsFired);
    h.add(shotsHit);
    h.add(accuracy);
    h.add(gameOver);
    h.add(gameWon);
    return h.h;
}

uint32_t hashCannons() {
    Hasher h;
    for (const Cannon* c : {&leftCannon, &rightCannon}) {
        h.add(c->x);
        h.add(c->y);
        h.add(c->alive);
        h.add(c->cooldown);
        h.add(c->heat);
        h.add(c->deg);
        h.add(c->d_x);
        h.add(c->d_y);
    }
    return h.h;
}

uint32_t hashCity() {
    Hasher h;
    for (int i = 0; i < 4; ++i) {
        h.add(buildingX[i]);
        h.add(buildingFloors[i]);
        h.add(buildingStartFloors[i]);
    }
    for (int i = 0; i < 11; ++i) {
        h.add(tunnelX[i]);
        h.add(tunnelY[i]);
    }
    h.add(leftTunnelBroken);
    h.add(rightTunnelBroken);
    return h.h;
}

uint32_t hashStars() {
    Hasher h;
    for (const Star& s : stars) {
        h.add(s.x);
        h.add(s.y);
        h.add(s.speed);
        h.add(s.colour);
    }
    return h.h;
}

uint32_t hashRandom() {
    Hasher h;
    const RandomSnapshot r = captureRandomState();
    for (unsigned char b : r.bytes)
        h.add(static_cast<uint32_t>(b));
    return h.h;
}

} // namespace

// The names must stay in the order of the PART_ constants. The -1 that firstDifferentPart returns
// for no difference comes out as "nothing".
const char* worldPartName(int part) {
    static constexpr const char* NAMES[WORLD_PART_COUNT] = {"shots",
                                                            "saucers",
                                                            "animations",
                                                            "free stacks",
                                                            "score and counters",
                                                            "cannons and heat",
                                                            "city",
                                                            "stars",
                                                            "sound requests",
                                                            "random generator"};
    return part >= 0 && part < WORLD_PART_COUNT ? NAMES[part] : "nothing";
}

WorldHash hashWorld() {
    WorldHash w;
    w.parts[PART_SHOTS] = hashShots();
    w.parts[PART_SAUCERS] = hashSaucers();
    w.parts[PART_ANIMATIONS] = hashAnimations();
    w.parts[PART_FREE_STACKS] = hashFreeStacks();
    w.parts[PART_SCORE] = hashScore();
    w.parts[PART_CANNONS] = hashCannons();
    w.parts[PART_CITY] = hashCity();
    w.parts[PART_STARS] = hashStars();
    w.parts[PART_SOUNDS] = soundRequests;
    w.parts[PART_RANDOM] = hashRandom();
    return w;
}

int firstDifferentPart(const WorldHash& a, const WorldHash& b) {
    for (int i = 0; i < WORLD_PART_COUNT; ++i)
        if (a.parts[i] != b.parts[i]) return i;
    return -1;
}

namespace {

// XORs the four bytes together, so each one affects the result: 0x12345678 gives 0x08.
uint32_t foldToByte(uint32_t h) {
    return (h ^ (h >> 8) ^ (h >> 16) ^ (h >> 24)) & 0xFF;
}

// Reads back what digestOf packed: part 5 is in byte 3, upper half.
int partBits(const TickDigest& d, int part) {
    return (d[1 + part / 2] >> (part % 2 * 4)) & 0xF;
}

} // namespace

// Byte 0 covers all parts together; after it come four bits per part, two parts to a byte, even
// parts in the lower half. Unequal digests prove that the worlds differ, but equal ones do not
// prove them the same. The bytes must start at zero, as the halves are ORed in.
TickDigest digestOf(const WorldHash& w) {
    TickDigest d{};
    Hasher whole;
    for (int i = 0; i < WORLD_PART_COUNT; ++i) {
        whole.add(w.parts[i]);
        const uint32_t b = foldToByte(w.parts[i]);
        d[1 + i / 2] |= static_cast<uint8_t>(((b ^ (b >> 4)) & 0xF) << (i % 2 * 4));
    }
    d[0] = static_cast<uint8_t>(foldToByte(whole.h));
    return d;
}

// Compares only the four bits per part, not byte 0, so -1 can also come back for digests that
// differ there.
int firstDifferentPart(const TickDigest& a, const TickDigest& b) {
    for (int i = 0; i < WORLD_PART_COUNT; ++i)
        if (partBits(a, i) != partBits(b, i)) return i;
    return -1;
}

void noteSoundRequest(int id, int volume, int pan, int frequency, int loop) {
    // Carries on from the previous hash instead of the usual start value, so the order of the
    // requests counts too.
    Hasher h{soundRequests};
    for (int v : {id, volume, pan, frequency, loop})
        h.add(v);
    soundRequests = h.h;
}

// startRecording does not do this; without a reset, requests from before the game remain in the
// hash.
void resetSoundRequests() {
    soundRequests = 0;
}

void startRecording(int checkpointTicks) {
    Recording& r = liveRecording;
    std::memset(r.gameVersion, 0, sizeof r.gameVersion);
    // At most size - 1 characters are copied, so the last byte stays zero and a longer text is cut
    // but still terminated.
    std::strncpy(r.gameVersion, ZARNOK_VERSION_STRING, sizeof r.gameVersion - 1);
    std::memset(r.platform, 0, sizeof r.platform);
    std::strncpy(r.platform, BUILD_PLATFORM, sizeof r.platform - 1);
    std::memset(r.compiler, 0, sizeof r.compiler);
    std::strncpy(r.compiler, BUILD_COMPILER, sizeof r.compiler - 1);
    r.hasTickDigests = true;
    r.difficulty = difficulty;
    r.jokeMode = jokeMode;
    r.debugMode = debugMode;
    r.language = language;
    // Draws made before this point are not covered by the snapshot.
    r.random = captureRandomState();
    // Must end up above zero, since afterTick divides by it.
    r.checkpointTicks = checkpointTicks > 0 ? checkpointTicks : CHECKPOINT_TICKS;
    r.finalScore = 0;
    r.finalWave = 0;
    r.finalHitRatio = 0;
    r.tickCount = 0;
    r.checkpointCount = 0;
    recording = true;
}

// Leaves the final score, wave and hit ratio at the zeros set by startRecording; finishRecording
// fills them in.
void stopRecording() {
    recording = false;
}

bool recordingActive() {
    return recording;
}

void finishRecording() {
    liveRecording.finalScore = score;
    liveRecording.finalWave = wave;
    liveRecording.finalHitRatio = accuracy;
    recording = false;
}

// Called at the end of logicTick, once owed is filled in, so digest i describes the world after
// input i was played.
void afterTick(const TickInput& input) {
    if (!recording) return;
    Recording& r = liveRecording;
    // When the recording is full, further ticks are dropped while recording stays on.
    if (r.tickCount >= RECORDING_MAX_TICKS) return;
    const WorldHash world = hashWorld();
    r.tickDigests[r.tickCount] = digestOf(world);
    r.ticks[r.tickCount++] = input;
    // tickCount has already been advanced: with a period of 100, the first checkpoint holds the
    // world after 100 ticks.
    if (r.tickCount % r.checkpointTicks == 0 && r.checkpointCount < RECORDING_MAX_CHECKPOINTS)
        r.checkpoints[r.checkpointCount++] = world;
}
