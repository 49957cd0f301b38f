// A writer killed at any moment of a save must leave either the old or the new table behind.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "scores/topten.h"
#include "scores/topten_file.h"
#include "frame/texts.h"
#include "test_support.h"
#include "topten_pairing.h"
#include "topten_support.h"

namespace {

namespace fs = std::filesystem;
using topten_test::readBytes;
using topten_test::ScratchDir;
using topten_test::setRow;

void makeTable(TopTenEntry table[TOPTEN_ROWS], const char* name, int base) {
    for (int i = 0; i < TOPTEN_ROWS; ++i)
        setRow(table[i], name, base - i * 100, i % 3 + 1, 0.01f * static_cast<float>(i), i + 1);
}

TEST(TopTenCrash, KilledWriterLeavesTheOldOrTheNewTable) {
    ScratchDir dir;
    TopTenEntry tables[2][TOPTEN_ROWS];
    makeTable(tables[0], "Old.Table...........", 90000);
    makeTable(tables[1], "New.Table...........", 50000);
    std::vector<unsigned char> images[2];
    for (int t = 0; t < 2; ++t) {
        images[t].resize(TOPTEN_FILE_SIZE);
        encodeTopTen(tables[t], images[t].data());
    }

    // How long one save takes here, so the kills are spread over whole saves.
    std::memcpy(topTen, tables[0], sizeof topTen);
    constexpr int timedSaves = 20;
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < timedSaves; ++i)
        saveTopTen();
    const auto saveMicros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0)
            .count() /
        timedSaves;

    std::mt19937 rng(12345);
    std::uniform_int_distribution<long> delay(0, 2 * saveMicros + 200);
    constexpr int kills = 100;
    int seen[2] = {0, 0};
    int strayTemps = 0;
    for (int k = 0; k < kills; ++k) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves the two tables in turn until it is killed; each is the other's "old".
            for (int n = 0;; ++n) {
                std::memcpy(topTen, tables[n % 2], sizeof topTen);
                saveTopTen();
            }
        }
        usleep(static_cast<useconds_t>(delay(rng)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        const std::vector<unsigned char> file = readBytes(TOPTEN_FILE_NAME);
        const int which = file == images[0] ? 0 : file == images[1] ? 1 : -1;
        ASSERT_NE(-1, which) << "kill " << k << " left " << file.size() << " bytes of neither";
        ++seen[which];

        std::memset(topTen, 0, sizeof topTen);
        loadTopTen();
        EXPECT_EQ(tables[which][0].score, topTen[0].score);

        // A killed writer may leave its temporary file; it never disturbs the table.
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            if (entry.path().filename() != TOPTEN_FILE_NAME) {
                ++strayTemps;
                fs::remove(entry.path());
            }
        }
    }
    std::printf("one save ~%ld us; %d kills: old table %d, new table %d, cut mid-save %d\n",
                static_cast<long>(saveMicros), kills, seen[0], seen[1], strayTemps);
    // Kills must have landed inside saves, or the test proved nothing.
    EXPECT_GT(strayTemps, 0);
}

// Games entering the table one after another, each killed at a random moment of its save: the
// table on the disk is always whole, so is every recording, and once the game looks at the
// table again (as every start, view and entry does) each row has its own game's recording.
// ZARNOK_KILLS sets the number of kills (a longer run than the default for a figure).
TEST(TopTenCrash, KilledEntriesNeverPartRowsFromTheirRecordings) {
    ScratchDir dir;
    selectUiTexts(LANG_ENGLISH);
    static Recording rows[TOPTEN_ROWS];
    pairing::tableWithRecordings(rows, 30000);
    pairing::playGame(0, 3, 0.5f, 2, 99);
    static Recording base;
    base = liveRecording;

    // The n-th game of the child: a result somewhere in the table's range.
    auto nthGame = [](int n) {
        liveRecording = base;
        liveRecording.finalScore = 30000 - (n * 7919) % 25000;
        liveRecording.finalWave = 2 + n % 20;
        liveRecording.finalHitRatio = 0.001f * static_cast<float>(n % 1000);
        ::score = liveRecording.finalScore;
        ::wave = liveRecording.finalWave;
        ::accuracy = liveRecording.finalHitRatio;
        ::difficulty = liveRecording.difficulty;
    };
    auto entry = [&](int n) {
        nthGame(n);
        saveLastGame();
        pairing::enterWithName('A' + n % 26);
    };

    constexpr int timedEntries = 5;
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < timedEntries; ++i)
        entry(100000 + i);
    const long entryMicros = static_cast<long>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0)
            .count() /
        timedEntries);

    const char* asked = std::getenv("ZARNOK_KILLS");
    const int kills = asked ? std::atoi(asked) : 150;
    std::mt19937 rng(4242);
    std::uniform_int_distribution<long> delay(0, 2 * entryMicros + 500);
    int misnamed = 0, movedBack = 0, strays = 0, tornFiles = 0, otherAfter = 0, missing = 0;
    for (int k = 0; k < kills; ++k) {
        const int first = k * 1000;
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int n = first;; ++n)
                entry(n);
        }
        usleep(static_cast<useconds_t>(delay(rng)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        ASSERT_EQ(static_cast<std::size_t>(TOPTEN_FILE_SIZE), readBytes(TOPTEN_FILE_NAME).size())
            << "kill " << k << " tore the table";
        static Recording last;
        if (!readBytes(LAST_GAME_FILE_NAME).empty() &&
            readRecordingFile(LAST_GAME_FILE_NAME, last) != nullptr)
            ++tornFiles;
        const pairing::Pairing before = pairing::pairingOnDisk();
        tornFiles += before.torn;
        if (before.other > 0) ++misnamed;
        // The next look at the table, as a game started now makes it.
        loadTopTen();
        const pairing::Pairing after = pairing::pairingOnDisk();
        if (before.other > 0 && after.other == 0) ++movedBack;
        tornFiles += after.torn;
        otherAfter += after.other;
        missing += after.missing;
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.path().extension() == ".tmp") {
                ++strays;
                fs::remove(e.path());
            }
    }
    std::printf("one entry ~%ld us; %d kills: %d left recordings under other rows' names (all "
                "put back: %d), %d cut a file write; torn files %d, rows beside another row's "
                "recording after the next look %d, rows without one %d\n",
                entryMicros, kills, misnamed, movedBack, strays, tornFiles, otherAfter, missing);
    EXPECT_EQ(0, tornFiles);
    EXPECT_EQ(0, otherAfter);
    EXPECT_EQ(0, missing);
    EXPECT_EQ(misnamed, movedBack);
    EXPECT_GT(strays + misnamed, 0) << "kills must land inside saves, or this proved nothing";
}

} // namespace
