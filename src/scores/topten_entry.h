#pragma once
// One row of the table and the table's sizes, shared by the table and its file.
#include <cstdint>

constexpr int TOPTEN_ROWS = 10;
constexpr int TOPTEN_NAME_LENGTH = 20;
constexpr int TOPTEN_RECORD_SIZE = 36;
constexpr int TOPTEN_FILE_SIZE = TOPTEN_ROWS * TOPTEN_RECORD_SIZE;
inline constexpr char TOPTEN_FILE_NAME[] = "TOPTEN2.DAT";

struct TopTenEntry {
    char name[TOPTEN_NAME_LENGTH + 1];
    int32_t score;
    int32_t difficulty;
    float hitRatio;
    int32_t wave;
};
