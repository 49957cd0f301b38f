#pragma once
// The byte layout of "TOPTEN2.DAT": 10 records of 36 bytes, little-endian, no header.
// Fields are packed and unpacked one by one so the file never depends on how the compiler
// lays out TopTenEntry in memory.
#include <cstddef>

#include "frame/safe_file.h" // how the table file is read and written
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
