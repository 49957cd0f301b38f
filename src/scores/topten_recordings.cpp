#include "scores/topten_recordings.h"

#include <bit>
#include <cstdint>
#include <cstdio>

#include "frame/debuglog.h"
#include "frame/safe_file.h"
#include "game/recording_file.h"

namespace {

// What a recording under a row's name turned out to be.
struct Slot {
    bool present = false; // some file is there
    int owner = -1;       // the row whose game it is, -1: none
};

// Too large for the stack; one at a time.
Recording scratch;

// The row of the table (not yet claimed) whose game the file `name` holds, preferring `own`;
// -1 when the file is not a whole recording or is the game of no free row.
int ownerOf(const TopTenEntry table[TOPTEN_ROWS], const char* name, int own,
            const bool claimed[TOPTEN_ROWS]) {
    if (readRecordingFile(name, scratch)) return -1;
    if (!claimed[own] && recordingIsRow(scratch, table[own])) return own;
    for (int row = 0; row < TOPTEN_ROWS; ++row)
        if (!claimed[row] && recordingIsRow(scratch, table[row])) return row;
    return -1;
}

// A regular file is there. Anything else under a row's name (a FIFO above all) is never
// opened, nor taken for a recording.
bool exists(const char* name) {
    return readRegularFile(name, nullptr, 0) >= 0;
}

} // namespace

void topTenRecordingName(int row, char* out) {
    std::snprintf(out, TOPTEN_RECORDING_NAME_SIZE, "TOPTEN2.R%02d", (row % TOPTEN_ROWS) + 1);
}

bool recordingIsRow(const Recording& rec, const TopTenEntry& row) {
    // The ratio is compared bit for bit: it is stored the same way in both files.
    return rec.finalScore == row.score && rec.finalWave == row.wave &&
           rec.difficulty == row.difficulty &&
           std::bit_cast<uint32_t>(rec.finalHitRatio) == std::bit_cast<uint32_t>(row.hitRatio);
}

void saveLastGame() {
    if (writeRecordingFile(LAST_GAME_FILE_NAME, liveRecording))
        debugLogf("Game recorded in %s (%d ticks): score %d, wave %d, hit ratio %.4f.",
                  LAST_GAME_FILE_NAME, liveRecording.tickCount, liveRecording.finalScore,
                  liveRecording.finalWave, static_cast<double>(liveRecording.finalHitRatio));
    else
        debugLogf("Game not recorded: %s cannot be written.", LAST_GAME_FILE_NAME);
}

void placeTopTenRecordings(const TopTenEntry table[TOPTEN_ROWS], const Recording* fresh) {
    char name[TOPTEN_RECORDING_NAME_SIZE];
    char to[TOPTEN_RECORDING_NAME_SIZE];
    Slot slots[TOPTEN_ROWS];
    bool claimed[TOPTEN_ROWS] = {};
    // Each file under its own row's name first, so that equal rows keep the recordings they have.
    for (int pass = 0; pass < 2; ++pass)
        for (int at = 0; at < TOPTEN_ROWS; ++at) {
            topTenRecordingName(at, name);
            if (pass == 0) slots[at].present = exists(name);
            if (!slots[at].present || slots[at].owner >= 0) continue;
            if (pass == 0) {
                if (!readRecordingFile(name, scratch) && recordingIsRow(scratch, table[at])) {
                    slots[at].owner = at;
                    claimed[at] = true;
                }
            } else if ((slots[at].owner = ownerOf(table, name, at, claimed)) >= 0) {
                claimed[slots[at].owner] = true;
            }
        }
    for (int at = 0; at < TOPTEN_ROWS; ++at)
        if (slots[at].present && slots[at].owner < 0) {
            topTenRecordingName(at, name);
            if (std::remove(name) == 0) slots[at].present = false;
        }
    // Rows only ever move down, so moving from the bottom up frees each name before it is
    // needed; the passes repeat for any other order a damaged table left.
    for (bool moved = true; moved;) {
        moved = false;
        for (int at = TOPTEN_ROWS - 1; at >= 0; --at) {
            const int row = slots[at].owner;
            if (row < 0 || row == at || slots[row].present) continue;
            topTenRecordingName(at, name);
            topTenRecordingName(row, to);
            if (std::rename(name, to) != 0) continue;
            slots[row] = slots[at];
            slots[at] = Slot{};
            moved = true;
        }
    }
    // The game just entered, or the last game saved, where it is a row without its recording.
    bool lastRead = !readRecordingFile(LAST_GAME_FILE_NAME, scratch);
    for (int row = 0; row < TOPTEN_ROWS; ++row) {
        if (claimed[row] || slots[row].present) continue;
        const Recording* game = fresh && recordingIsRow(*fresh, table[row])       ? fresh
                                : lastRead && recordingIsRow(scratch, table[row]) ? &scratch
                                                                                  : nullptr;
        if (!game) continue;
        topTenRecordingName(row, to);
        if (writeRecordingFile(to, *game)) {
            claimed[row] = true;
            if (game == fresh) fresh = nullptr;
            if (game == &scratch) lastRead = false;
        } else {
            debugLogf("Game not recorded: %s cannot be written.", to);
        }
    }
}
