// The recordings beside the table stay with their rows: each is found by what it holds, they
// move only once the table is saved, and two games saving in one folder both keep theirs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "frame/texts.h"
#include "test_support.h"
#include "topten_pairing.h"

namespace {

namespace fs = std::filesystem;
using pairing::enterWithName;
using pairing::pairingOnDisk;
using pairing::playGame;
using pairing::tableOnDisk;
using topten_test::readBytes;
using topten_test::ScratchDir;

Recording games[TOPTEN_ROWS];
Recording other;

std::string recordingName(int row) {
    char name[TOPTEN_RECORDING_NAME_SIZE];
    topTenRecordingName(row, name);
    return name;
}

class TopTenRecordings : public ::testing::Test {
  protected:
    void SetUp() override {
        selectUiTexts(LANG_ENGLISH);
        testsupport::clearKeys();
        pairing::tableWithRecordings(games);
    }
    void TearDown() override { testsupport::clearKeys(); }
    ScratchDir dir;
};

TEST_F(TopTenRecordings, AnEnteredGameTakesItsRowAndTheRowsBelowKeepTheirs) {
    playGame(17500, 9, 0.5f, 2, 500);
    enterWithName('A');
    const std::vector<TopTenEntry> rows = tableOnDisk();
    ASSERT_EQ(17500, rows[3].score);
    const pairing::Pairing p = pairingOnDisk();
    EXPECT_EQ(TOPTEN_ROWS, p.whole);
    EXPECT_EQ(games[3].finalScore, rows[4].score);
}

// A table that cannot be saved keeps its recordings where they are, byte for byte; so does a
// full disk below (TopTenFiles).
TEST_F(TopTenRecordings, RecordingsMoveOnlyWhenTheTableWasSaved) {
    std::vector<std::vector<unsigned char>> before;
    for (int r = 0; r < TOPTEN_ROWS; ++r)
        before.push_back(readBytes(recordingName(r).c_str()));
    const std::vector<unsigned char> table = readBytes(TOPTEN_FILE_NAME);
    // Something squatting on the name the save's temporary file takes.
    const std::string temp =
        std::string(TOPTEN_FILE_NAME) + "." + std::to_string(getpid()) + ".tmp";
    fs::create_directory(temp);
    fs::create_directory(temp + "/inside");
    playGame(17500, 9, 0.5f, 2, 500);
    enterWithName('A');
    EXPECT_EQ(table, readBytes(TOPTEN_FILE_NAME)) << "the table was written in place";
    for (int r = 0; r < TOPTEN_ROWS; ++r)
        EXPECT_EQ(before[r], readBytes(recordingName(r).c_str())) << recordingName(r);
    EXPECT_EQ(TOPTEN_ROWS, pairingOnDisk().whole);
}

// Another game in the same folder saved its row while this one's name was typed.
TEST_F(TopTenRecordings, TwoGamesInOneFolderBothKeepTheirRowsAndRecordings) {
    playGame(18500, 7, 0.25f, 3, 600);
    other = liveRecording;
    playGame(15500, 8, 0.75f, 1, 700); // this game: it ranks below the other one
    const Recording mine = liveRecording;
    auto otherGameSaves = [] {
        std::vector<TopTenEntry> rows = tableOnDisk();
        rows.insert(rows.begin() + 2, pairing::rowOf(other, "Other..............."));
        rows.resize(TOPTEN_ROWS);
        unsigned char bytes[TOPTEN_FILE_SIZE];
        encodeTopTen(rows.data(), bytes);
        topten_test::writeBytes(TOPTEN_FILE_NAME,
                                std::vector<unsigned char>(bytes, bytes + sizeof bytes));
        for (int r = TOPTEN_ROWS - 1; r > 2; --r)
            std::rename(recordingName(r - 1).c_str(), recordingName(r).c_str());
        ASSERT_TRUE(writeRecordingFile(recordingName(2).c_str(), other));
    };
    enterWithName('M', otherGameSaves);
    const std::vector<TopTenEntry> rows = tableOnDisk();
    EXPECT_EQ(18500, rows[2].score);
    EXPECT_STREQ("Other...............", rows[2].name);
    EXPECT_EQ(15500, rows[6].score);
    EXPECT_STREQ("M...................", rows[6].name);
    EXPECT_EQ(games[5].finalScore, rows[7].score);
    const pairing::Pairing p = pairingOnDisk();
    EXPECT_EQ(TOPTEN_ROWS, p.whole);
    EXPECT_EQ(0, p.other);
    static Recording check;
    ASSERT_EQ(nullptr, readRecordingFile(recordingName(6).c_str(), check));
    EXPECT_EQ(mine.tickCount, check.tickCount);
}

// What a kill between the table's save and the recordings' moves leaves: recordings under
// other rows' names, one that is no row's game, a row whose recording is only the last game.
// The next look at the table puts each back with its row.
TEST_F(TopTenRecordings, RecordingsUnderOtherRowsNamesGoBackToTheirRows) {
    std::remove(recordingName(9).c_str());
    ASSERT_TRUE(writeRecordingFile(LAST_GAME_FILE_NAME, games[9]));  // row 9's only here
    std::rename(recordingName(4).c_str(), recordingName(9).c_str()); // row 4's under row 9's
    std::rename(recordingName(3).c_str(), recordingName(4).c_str()); // row 3's under row 4's
    playGame(123, 1, 0.0f, 1, 800);
    ASSERT_TRUE(writeRecordingFile(recordingName(3).c_str(), liveRecording)); // no row's game
    EXPECT_GT(pairingOnDisk().other, 0);
    loadTopTen();
    const pairing::Pairing p = pairingOnDisk();
    EXPECT_EQ(TOPTEN_ROWS, p.whole);
    EXPECT_EQ(0, p.other);
    EXPECT_EQ(0, p.missing);
}

// Two games saving at the same moment, again and again: the table ends as the best ten of all
// the results, each with its recording; none is lost to the other's write.
TEST_F(TopTenRecordings, TwoGamesSavingAtOnceLoseNoRow) {
    constexpr int entries = 12;
    std::vector<int> all;
    for (int r = 0; r < TOPTEN_ROWS; ++r)
        all.push_back(games[r].finalScore);
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        for (int n = 0; n < entries; ++n)
            all.push_back(20500 + 1000 * n + 500 * c);
        children[c] = fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            for (int n = 0; n < entries; ++n) {
                playGame(20500 + 1000 * n + 500 * c, 3 + c, 0.5f, 1 + c, static_cast<unsigned>(n));
                saveLastGame();
                enterWithName('A' + c);
            }
            _exit(::testing::Test::HasFailure() ? 1 : 0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::sort(all.rbegin(), all.rend());
    const std::vector<TopTenEntry> rows = tableOnDisk();
    for (int r = 0; r < TOPTEN_ROWS; ++r)
        EXPECT_EQ(all[r], rows[r].score) << "row " << r;
    EXPECT_EQ(TOPTEN_ROWS, pairingOnDisk().whole);
}

// A FIFO under a row's name is never opened: the look at the table does not wait on it.
TEST_F(TopTenRecordings, AFifoUnderARowsNameIsNeverWaitedOn) {
    std::remove(recordingName(4).c_str());
    ASSERT_EQ(0, mkfifo(recordingName(4).c_str(), 0644));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(10);
        loadTopTen();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the look hung on the FIFO";
    EXPECT_EQ(TOPTEN_ROWS - 1, pairingOnDisk().whole);
}

} // namespace
