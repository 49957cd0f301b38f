// A game killed while it saves its recording leaves the old or the new "LASTGAME.ZRP", and the
// top-ten table is never touched.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "game/recording_file.h"
#include "game/simulation.h"
#include "gunner.h"
#include "scores/topten.h"
#include "topten_support.h"

namespace {

namespace fs = std::filesystem;
using topten_test::readBytes;
using topten_test::ScratchDir;

Recording games[2];

TEST(RecordingCrash, KilledSaveLeavesTheOldOrTheNewRecordingAndNeverTheTable) {
    ScratchDir dir;
    std::vector<unsigned char> images[2];
    static unsigned char image[RECORDING_MAX_FILE_SIZE];
    for (int g = 0; g < 2; ++g) {
        simStartGame(1 + g, 300 + g, CHECKPOINT_TICKS);
        Gunner gunner(g, 5);
        for (int t = 0; t < 3000 + 2000 * g; ++t)
            simTick(gunner.next());
        finishRecording();
        games[g] = liveRecording;
        images[g].assign(image, image + encodeRecording(games[g], image, sizeof image));
    }
    const std::vector<unsigned char> table(TOPTEN_FILE_SIZE, 'T');
    {
        std::FILE* f = std::fopen(TOPTEN_FILE_NAME, "wb");
        std::fwrite(table.data(), 1, table.size(), f);
        std::fclose(f);
    }
    const auto tableTime = fs::last_write_time(TOPTEN_FILE_NAME);

    constexpr int timedSaves = 10;
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < timedSaves; ++i)
        ASSERT_TRUE(writeRecordingFile(LAST_GAME_FILE_NAME, games[i % 2]));
    const long saveMicros = static_cast<long>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0)
            .count() /
        timedSaves);

    std::mt19937 rng(99);
    std::uniform_int_distribution<long> delay(0, 2 * saveMicros + 200);
    // Sixty kills, and more until one has cut a save: under emulation on a busy machine the
    // parts of a save that write its temporary file are a small share of it, and sixty kills
    // once missed them all.
    constexpr int kills = 60;
    constexpr int mostKills = 600;
    int seen[2] = {0, 0};
    int strayTemps = 0;
    int k = 0;
    static Recording check;
    for (; k < kills || (strayTemps == 0 && k < mostKills); ++k) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            for (int n = 0;; ++n)
                writeRecordingFile(LAST_GAME_FILE_NAME, games[n % 2]);
        usleep(static_cast<useconds_t>(delay(rng)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        const std::vector<unsigned char> file = readBytes(LAST_GAME_FILE_NAME);
        const int which = file == images[0] ? 0 : file == images[1] ? 1 : -1;
        ASSERT_NE(-1, which) << "kill " << k << " left " << file.size() << " bytes of neither";
        ++seen[which];
        ASSERT_EQ(readRecordingFile(LAST_GAME_FILE_NAME, check), nullptr);
        EXPECT_EQ(check.tickCount, games[which].tickCount);
        ASSERT_EQ(readBytes(TOPTEN_FILE_NAME), table);
        ASSERT_EQ(fs::last_write_time(TOPTEN_FILE_NAME), tableTime);

        for (const auto& entry : fs::directory_iterator(dir.path()))
            if (entry.path().filename() != LAST_GAME_FILE_NAME &&
                entry.path().filename() != TOPTEN_FILE_NAME) {
                ++strayTemps;
                fs::remove(entry.path());
            }
    }
    std::printf("one recording save ~%ld us; %d kills: old %d, new %d, cut mid-save %d\n",
                saveMicros, k, seen[0], seen[1], strayTemps);
    EXPECT_GT(strayTemps, 0) << "kills must land inside saves, or this proved nothing";
}

} // namespace
