#include "scores/topten_file.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace {

void putU32(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

uint32_t getU32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

} // namespace

void encodeTopTen(const TopTenEntry table[TOPTEN_ROWS], unsigned char out[TOPTEN_FILE_SIZE]) {
    for (int i = 0; i < TOPTEN_ROWS; ++i) {
        unsigned char* rec = out + i * TOPTEN_RECORD_SIZE;
        std::memcpy(rec + RECORD_NAME, table[i].name, TOPTEN_NAME_LENGTH);
        putU32(rec + RECORD_SCORE, static_cast<uint32_t>(table[i].score));
        putU32(rec + RECORD_DIFFICULTY, static_cast<uint32_t>(table[i].difficulty));
        putU32(rec + RECORD_HIT_RATIO, std::bit_cast<uint32_t>(table[i].hitRatio));
        putU32(rec + RECORD_WAVE, static_cast<uint32_t>(table[i].wave));
    }
}

void decodeTopTen(const unsigned char in[TOPTEN_FILE_SIZE], TopTenEntry table[TOPTEN_ROWS]) {
    for (int i = 0; i < TOPTEN_ROWS; ++i) {
        const unsigned char* rec = in + i * TOPTEN_RECORD_SIZE;
        std::memcpy(table[i].name, rec + RECORD_NAME, TOPTEN_NAME_LENGTH);
        table[i].name[TOPTEN_NAME_LENGTH] = '\0';
        table[i].score = static_cast<int32_t>(getU32(rec + RECORD_SCORE));
        table[i].difficulty = static_cast<int32_t>(getU32(rec + RECORD_DIFFICULTY));
        table[i].hitRatio = std::bit_cast<float>(getU32(rec + RECORD_HIT_RATIO));
        table[i].wave = static_cast<int32_t>(getU32(rec + RECORD_WAVE));
    }
}
