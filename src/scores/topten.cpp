#include "scores/topten.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "frame/debuglog.h"
#include "scores/topten_file.h"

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

} // namespace

void resetTopTen() {
    for (TopTenEntry& row : topTen)
        setRow(row, EMPTY_NAME, 0, 1, 0.0f, 1);
    setRow(topTen[0], DEFAULT_NAME, 49000, 3, 0.85f, 25);
    setRow(topTen[1], DEFAULT_NAME, 35000, 2, 0.65f, 28);
    setRow(topTen[2], DEFAULT_NAME, 14000, 1, 0.6f, 30);
    debugLog("Score reset.");
}

void loadTopTen() {
    // Anything but a regular file (a FIFO, a device) counts as no file at all.
    int fd = openRegularFileForReading(TOPTEN_FILE_NAME);
    if (fd < 0) {
        resetTopTen();
        return;
    }
    // One byte more than a table holds tells a longer file from a complete one. A file of any
    // other size is not ours (or was cut short): it is ignored as a whole, never read in part.
    unsigned char bytes[TOPTEN_FILE_SIZE + 1];
    std::size_t got = 0;
    bool readError = false;
    while (got < sizeof bytes) {
        ssize_t n = read(fd, bytes + got, sizeof bytes - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) readError = true;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    close(fd);
    if (readError || got != static_cast<std::size_t>(TOPTEN_FILE_SIZE)) {
        resetTopTen();
        return;
    }
    decodeTopTen(bytes, topTen);
    debugLog("Score load.");
}

void saveTopTen() {
    unsigned char bytes[TOPTEN_FILE_SIZE];
    encodeTopTen(topTen, bytes);
    // A failed save keeps the table in memory only; the log claims nothing it did not do.
    if (replaceFileContents(TOPTEN_FILE_NAME, bytes, sizeof bytes)) debugLog("Score save.");
}
