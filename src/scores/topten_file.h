#pragma once
// The byte layout of "TOPTEN2.DAT": 10 records of 36 bytes, little-endian, no header.
// Fields are packed and unpacked one by one so the file never depends on how the compiler
// lays out TopTenEntry in memory.
#include <cstddef>

#include "scores/topten_entry.h"

// Offsets of the fields inside one record.
constexpr int RECORD_NAME = 0;
constexpr int RECORD_SCORE = 20;
constexpr int RECORD_DIFFICULTY = 24;
constexpr int RECORD_HIT_RATIO = 28;
constexpr int RECORD_WAVE = 32;

void encodeTopTen(const TopTenEntry table[TOPTEN_ROWS], unsigned char out[TOPTEN_FILE_SIZE]);
// Fills every field of every row; each name is terminated after its 20 characters.
void decodeTopTen(const unsigned char in[TOPTEN_FILE_SIZE], TopTenEntry table[TOPTEN_ROWS]);

// Stores `size` bytes as the contents of `path`, the way a plain write would but crash-safe:
// - a symbolic link is written through to its target;
// - a file that is not a regular file, or one this user may not write, is left alone (false);
// - the bytes go to "<target>.<pid>.tmp" beside the target, created exclusively (never through
//   a link), flushed to the disk and renamed over the target, so it holds its old or its new
//   contents at every moment; stale temporary files of processes no longer running go first;
// - when no temporary file can be made there (a directory the user cannot write) or the target
//   belongs to another user (renaming would take it over), the target is written in place.
// Returns false when nothing was stored.
bool replaceFileContents(const char* path, const unsigned char* data, std::size_t size);

// Opens `path` for reading without blocking (a FIFO in its place must not hang the game) and
// gives the descriptor only when it is a regular file; -1 otherwise.
int openRegularFileForReading(const char* path);

// Set once the process is ending from another thread: no new write starts after it, and
// waitForFileWrites() returns once the writes under way are complete.
void stopFileWrites();
void waitForFileWrites();
