// A writer killed at any moment of a save must leave either the old or the new table behind.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "scores/topten.h"
#include "scores/topten_file.h"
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

} // namespace
