#pragma once
// Tables whose rows each have their recording, a scripted name entry, and the check that every
// "TOPTEN2.Rnn" on the disk is the game of row nn of the table on the disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/recording_file.h"
#include "game/simulation.h"
#include "game/world.h"
#include "scores/topten.h"
#include "scores/topten_file.h"
#include "scores/topten_recordings.h"
#include "scores/topten_screen.h"
#include "screens_player.h"
#include "topten_support.h"

namespace pairing {

// A short real game whose recording (liveRecording) and globals end with these results, as a
// game that just ended holds them.
inline void playGame(int endScore, int endWave, float ratio, int diff, unsigned seed) {
    simStartGame(diff, seed, CHECKPOINT_TICKS);
    for (int t = 0; t < 30; ++t)
        simTick(SimInput{});
    ::score = endScore;
    ::wave = endWave;
    ::accuracy = ratio;
    ::difficulty = diff;
    finishRecording();
}

inline TopTenEntry rowOf(const Recording& rec, const char* name) {
    TopTenEntry row;
    topten_test::setRow(row, name, rec.finalScore, rec.difficulty, rec.finalHitRatio,
                        rec.finalWave);
    return row;
}

// Ten rows, each with its recording under its name; the games are kept in `games`.
inline void tableWithRecordings(Recording games[TOPTEN_ROWS], int top = 20000) {
    char name[TOPTEN_RECORDING_NAME_SIZE];
    for (int r = 0; r < TOPTEN_ROWS; ++r) {
        playGame(top - 1000 * r, r + 2, 0.05f * static_cast<float>(r + 1), r % 3 + 1,
                 static_cast<unsigned>(r + 11));
        games[r] = liveRecording;
        topTen[r] = rowOf(games[r], "Row.................");
        topTenRecordingName(r, name);
        ASSERT_TRUE(writeRecordingFile(name, games[r]));
    }
    saveTopTen();
}

// The table as the file holds it.
inline std::vector<TopTenEntry> tableOnDisk() {
    const std::vector<unsigned char> bytes = topten_test::readBytes(TOPTEN_FILE_NAME);
    std::vector<TopTenEntry> rows(TOPTEN_ROWS);
    if (bytes.size() >= static_cast<std::size_t>(TOPTEN_FILE_SIZE))
        decodeTopTen(bytes.data(), rows.data());
    else
        rows.clear();
    return rows;
}

struct Pairing {
    int whole = 0;   // recordings that are their row's game
    int other = 0;   // recordings under a row's name that are not its game
    int torn = 0;    // files under a row's name that are no whole recording
    int missing = 0; // rows without a file
};

// Every "TOPTEN2.Rnn" against row nn of the table on the disk.
inline Pairing pairingOnDisk() {
    static Recording rec;
    Pairing p;
    const std::vector<TopTenEntry> rows = tableOnDisk();
    char name[TOPTEN_RECORDING_NAME_SIZE];
    for (int r = 0; r < TOPTEN_ROWS; ++r) {
        topTenRecordingName(r, name);
        if (!std::filesystem::is_regular_file(name)) {
            ++p.missing;
            continue;
        }
        if (readRecordingFile(name, rec) != nullptr)
            ++p.torn;
        else if (!rows.empty() && rec.finalScore == rows[r].score &&
                 rec.finalWave == rows[r].wave && rec.difficulty == rows[r].difficulty &&
                 rec.finalHitRatio == rows[r].hitRatio)
            ++p.whole;
        else
            ++p.other;
    }
    return p;
}

// The game that just ended (globals and liveRecording) enters the table through the name
// entry: `letter` typed, Enter, a click on the table. `during` runs while the name is typed.
inline void enterWithName(int letter, const std::function<void()>& during = nullptr) {
    screenstest::Player player;
    player.steps.push_back({.keyChar = letter});
    if (during) player.steps.push_back({.also = during});
    player.steps.push_back({.keyChar = 13});
    player.steps.push_back({.buttons = 1});
    player.steps.push_back({.buttons = 0});
    screenstest::PlayerScope scope(player);
    enterTopTen();
}

} // namespace pairing
