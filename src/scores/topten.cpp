#include "scores/topten.h"

#include <cstdio>
#include <cstring>

#include "frame/debuglog.h"
#include "scores/topten_file.h"
#include "scores/topten_recordings.h"

TopTenEntry topTen[TOPTEN_ROWS];

namespace {

constexpr char DEFAULT_NAME[] = "Kai.Zornberg........";
constexpr char EMPTY_NAME[] = "....................";
static_assert(sizeof DEFAULT_NAME == TOPTEN_NAME_LENGTH + 1);
static_assert(sizeof EMPTY_NAME == TOPTEN_NAME_LENGTH + 1);

void setRow(TopTenEntry& row, const char* name, int score, int difficulty, float hitRatio,
            int wave) {
    std::memcpy(row.name, name, TOPTEN_NAME_LENGTH + 1);
    row.score = score;
    row.difficulty = difficulty;
    row.hitRatio = hitRatio;
    row.wave = wave;
}

void fillDefaultRows() {
    for (TopTenEntry& row : topTen)
        setRow(row, EMPTY_NAME, 0, 1, 0.0f, 1);
    setRow(topTen[0], DEFAULT_NAME, 49000, 3, 0.85f, 25);
    setRow(topTen[1], DEFAULT_NAME, 35000, 2, 0.65f, 28);
    setRow(topTen[2], DEFAULT_NAME, 14000, 1, 0.6f, 30);
}

} // namespace

void resetTopTen() {
    fillDefaultRows();
    debugLog("Score reset.");
}

// Reads the table file into topTen; false (and the defaults) when there is no whole table.
// A longer file (a line end an editor added) is read for its first 360 bytes, as any reader of
// the format does; a shorter one is not ours or was cut short and is ignored as a whole.
bool readTopTenFile(bool logged) {
    // Anything but a regular file (a FIFO, a device) counts as no file at all.
    unsigned char bytes[TOPTEN_FILE_SIZE];
    if (readRegularFile(TOPTEN_FILE_NAME, bytes, sizeof bytes) != TOPTEN_FILE_SIZE) {
        if (logged)
            resetTopTen();
        else
            fillDefaultRows();
        return false;
    }
    decodeTopTen(bytes, topTen);
    if (logged) debugLog("Score load.");
    return true;
}

void loadTopTen() {
    const bool locked = lockSavedFiles(TOPTEN_FILE_NAME);
    // Only a table read whole may decide which recordings are whose.
    if (readTopTenFile(true) && locked) placeTopTenRecordings(topTen, nullptr);
    if (locked) unlockSavedFiles();
}

bool saveTopTen() {
    unsigned char bytes[TOPTEN_FILE_SIZE];
    encodeTopTen(topTen, bytes);
    // A failed save keeps the table in memory only; the log claims nothing it did not do.
    if (!replaceFileContents(TOPTEN_FILE_NAME, bytes, sizeof bytes)) return false;
    debugLog("Score save.");
    return true;
}
