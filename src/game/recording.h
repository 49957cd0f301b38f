#pragma once
// A recorded game: the input of every logic tick, after every tick a digest of each part of the
// world and, every few seconds of game time, a full hash of each part. The game's own input is
// the only thing a replay needs besides the settings and the random generator's state at the
// start; the hashes prove that the world took the same course, and the digests say at which
// tick and in which part it left it. The recording names the build that made it, so that a
// mismatch can say which two builds disagree.
#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "game/world.h"

// Everything one logic tick reads from the player and the clock.
struct TickInput {
    int owed = 1;     // ticks owed when this one ran, itself included (barrel cooling reads it)
    int mouseX = 320; // the crosshair
    int mouseY = 150;
    int buttons = 0; // as mouse_b: bit 0 the left cannon, bit 1 the right cannon
    bool escape = false;
    bool f12 = false;
};

// The parts of the world a hash tells apart, so a mismatch says where the games parted.
enum WorldPart : int {
    PART_SHOTS,
    PART_SAUCERS,
    PART_ANIMATIONS,
    PART_FREE_STACKS,
    PART_SCORE,
    PART_CANNONS,
    PART_CITY,
    PART_STARS,
    PART_SOUNDS,
    PART_RANDOM,
    WORLD_PART_COUNT
};
const char* worldPartName(int part);

struct WorldHash {
    std::array<uint32_t, WORLD_PART_COUNT> parts{};
    bool operator==(const WorldHash&) const = default;
};

// The hash of the world as it is now. Only what the game logic reads and writes counts: the
// renderer's bookkeeping (where a picture was drawn last) is left out.
WorldHash hashWorld();
// Returns the first part in which a and b differ, or -1 when they agree.
int firstDifferentPart(const WorldHash& a, const WorldHash& b);

// What a recording keeps of the world after every tick, small enough for every tick: eight bits
// of the whole world's hash (byte 0), so the tick where two worlds part is seen with odds of 255
// in 256, and four bits of each part's hash (part p in byte 1 + p / 2, the even parts in the low
// half), so the part is named with odds of 15 in 16 on that tick and almost surely on the next.
constexpr int TICK_DIGEST_BYTES = 1 + (WORLD_PART_COUNT + 1) / 2;
using TickDigest = std::array<uint8_t, TICK_DIGEST_BYTES>;
TickDigest digestOf(const WorldHash& w);
// The first part whose four bits differ, or -1 (also when only the whole world's bits differ).
int firstDifferentPart(const TickDigest& a, const TickDigest& b);

// Every sound the logic asks for goes into the sound part of the hash, played or not.
void noteSoundRequest(int id, int volume, int pan, int frequency, int loop);
void resetSoundRequests();

// A fixed array whose entries are written before they are read (a count beside it says how
// many are): left as they are, not set to their type's defaults when the program starts, so
// that the recordings' megabytes cost neither start-up time nor memory until a game fills them.
// An entry is written whole (its assignment makes it).
template <class T, std::size_t N> struct WrittenFirst {
    static_assert(std::is_trivially_copyable_v<T>);
    WrittenFirst() {}
    T& operator[](std::size_t i) { return items[i]; }
    const T& operator[](std::size_t i) const { return items[i]; }
    union {
        T items[N];
    };
};

// One hour of play at 25 ticks a second; a longer game keeps its first hour.
constexpr int RECORDING_MAX_TICKS = 90000;
constexpr int RECORDING_MAX_CHECKPOINTS = 4096;
constexpr int CHECKPOINT_TICKS = 50; // two seconds of game time
constexpr int GAME_VERSION_LENGTH = 16;
constexpr int BUILD_PLATFORM_LENGTH = 16;
constexpr int BUILD_COMPILER_LENGTH = 24;

struct Recording {
    // The build that recorded it, for messages: its version, "linux/amd64", "GCC 12.2.0". Not
    // terminated when full; empty in recordings older than the build names.
    char gameVersion[GAME_VERSION_LENGTH] = {};
    char platform[BUILD_PLATFORM_LENGTH] = {};
    char compiler[BUILD_COMPILER_LENGTH] = {};
    int difficulty = 1;
    bool jokeMode = false;
    bool debugMode = false;
    int language = 1;
    RandomSnapshot random{};
    int checkpointTicks = CHECKPOINT_TICKS;
    // How the game ended, for the message at the end of a replay.
    int finalScore = 0;
    int finalWave = 0;
    float finalHitRatio = 0;
    int tickCount = 0;
    WrittenFirst<TickInput, RECORDING_MAX_TICKS> ticks;
    // checkpoints[k] is the world after tick (k + 1) x checkpointTicks.
    int checkpointCount = 0;
    WrittenFirst<WorldHash, RECORDING_MAX_CHECKPOINTS> checkpoints;
    // tickDigests[i] is the world after tick i + 1; recordings older than the digests have none.
    bool hasTickDigests = false;
    WrittenFirst<TickDigest, RECORDING_MAX_TICKS> tickDigests;
};

// The game being played (or last played) in this run.
extern Recording liveRecording;

// Starts recording the game about to be set up: call before newGame and initStars. Seeds the
// generator first when nothing has drawn from it yet, so its state can be kept.
void startRecording(int checkpointTicks = CHECKPOINT_TICKS);
void stopRecording();
bool recordingActive();
// Adds the finished game's results to the live recording.
void finishRecording();

// Called by the logic tick once it has run, unless a replay is running (the tick then lets the
// replay compare the world instead): a recording keeps the input, the world's digest and, on a
// checkpoint tick, the world's hash.
void afterTick(const TickInput& input);
