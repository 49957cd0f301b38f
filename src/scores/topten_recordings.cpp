#include "scores/topten_recordings.h"

#include <cstdio>

#include "frame/debuglog.h"
#include "game/recording_file.h"
#include "scores/topten.h"

void topTenRecordingName(int row, char* out) {
    std::snprintf(out, TOPTEN_RECORDING_NAME_SIZE, "TOPTEN2.R%02d", (row % TOPTEN_ROWS) + 1);
}

void saveLastGame() {
    if (writeRecordingFile(LAST_GAME_FILE_NAME, liveRecording))
        debugLogf("Game recorded in %s (%d ticks).", LAST_GAME_FILE_NAME, liveRecording.tickCount);
    else
        debugLogf("Game not recorded: %s cannot be written.", LAST_GAME_FILE_NAME);
}

void keepRecordingWithRow(int row) {
    if (row < 0 || row >= TOPTEN_ROWS) return;
    char from[TOPTEN_RECORDING_NAME_SIZE];
    char to[TOPTEN_RECORDING_NAME_SIZE];
    topTenRecordingName(TOPTEN_ROWS - 1, to);
    std::remove(to);
    // Bottom up, so no recording is renamed over one that has not moved yet.
    for (int j = TOPTEN_ROWS - 1; j > row; --j) {
        topTenRecordingName(j - 1, from);
        topTenRecordingName(j, to);
        std::rename(from, to); // a row without a recording has nothing to move
    }
    topTenRecordingName(row, to);
    if (!writeRecordingFile(to, liveRecording)) {
        std::remove(to); // no recording is better than the one of another row
        debugLogf("Game not recorded: %s cannot be written.", to);
    }
}
