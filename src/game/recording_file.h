#pragma once
// The recording file ("LASTGAME.ZRP", "TOPTEN2.R01".."TOPTEN2.R10"): a little-endian header
// with the build that made it, the settings and the generator's state, then the tick inputs
// (each the change from the tick before), the checkpoint hashes and the tick digests (each
// XORed with the tick before's, so the parts that stand still pack to nothing), deflated, and a
// CRC-32 of everything before it. Format 1, before the build's platform and compiler and the
// tick digests, is still read and played. Recordings are shared between players, so the reader
// trusts nothing in them.
#include <cstddef>

#include "game/recording.h"

constexpr int RECORDING_FORMAT = 2;
constexpr int RECORDING_OLDEST_FORMAT = 1;
inline constexpr char LAST_GAME_FILE_NAME[] = "LASTGAME.ZRP";
// No recording the game writes comes near this.
constexpr std::size_t RECORDING_MAX_FILE_SIZE = 4u << 20;

// Fills `out` and returns the file's size, or 0 when it does not fit in `capacity`.
std::size_t encodeRecording(const Recording& rec, unsigned char* out, std::size_t capacity);
// nullptr when `data` is a whole recording of a format this build plays, now in `rec`; otherwise
// why it was refused (a sentence in a static buffer), with `rec` in no particular state.
const char* decodeRecording(const unsigned char* data, std::size_t size, Recording& rec);

// Saves crash-safe, as the top ten is saved: the old file or the new one, never half of either.
bool writeRecordingFile(const char* path, const Recording& rec);
// Reads and decodes `path`; nullptr, or why it was refused (with the path named).
const char* readRecordingFile(const char* path, Recording& rec);
