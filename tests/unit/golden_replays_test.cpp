// The golden recordings (tests/replays/golden) replayed through today's game: every tick's digest
// and every checkpoint must match, and each game must still show what its name promises. A rule
// that changed (or a build that computes differently) shows up here with the recording, the tick
// where the worlds parted, the part of the world that differed first, and both builds.
// Renew them only on purpose: make golden-replays.
#include <gtest/gtest.h>

#include <string>

#include "frame/texts.h"
#include "game/recording_file.h"
#include "game/replay.h"
#include "game/simulation.h"
#include "golden_replays.h"
#include "screens/menu.h"

namespace {

Recording golden; // too large for the stack

std::string goldenPath(const char* name) {
    return std::string(ZARNOK_SOURCE_DIR) + "/tests/replays/golden/" + name;
}

int maxOwed(const Recording& r) {
    int m = 0;
    for (int i = 0; i < r.tickCount; ++i)
        m = std::max(m, r.ticks[i].owed);
    return m;
}

TEST(GoldenReplays, EveryCheckpointMatchesAndEachGameShowsWhatItsNameSays) {
    for (const GoldenReplay& g : GOLDEN_REPLAYS) {
        SCOPED_TRACE(g.name);
        const std::string path = goldenPath(g.name);
        const char* why = readRecordingFile(path.c_str(), golden);
        ASSERT_EQ(why, nullptr) << why;
        EXPECT_EQ(golden.difficulty, g.difficulty);
        EXPECT_EQ(golden.jokeMode, g.joke);
        EXPECT_EQ(golden.debugMode, g.debug);
        EXPECT_EQ(golden.language, g.language);
        ASSERT_GT(golden.checkpointCount, 0);

        replayStart(golden);
        replayRunTo(golden.tickCount);
        const ReplayMismatch m = replayMismatch();
        replayStop();
        EXPECT_EQ(m.tick, -1) << g.name << ": " << describeMismatch(golden, m);
        if (m.tick >= 0) continue;
        EXPECT_TRUE(endCountdown <= 0) << "the recorded game ran to its end";

        const bool bothLost = !leftCannon.alive && !rightCannon.alive;
        switch (g.shows) {
        case Shows::Play:
            EXPECT_GE(wave, 2) << "waves were won";
            EXPECT_GT(shotsHit, 0);
            EXPECT_FALSE(gameWon || bothLost) << "abandoned with Escape";
            break;
        case Shows::Joke:
            // Shells fall in joke mode; the gunner, who leads as if they did not, misses.
            EXPECT_GT(shotsFired, 0);
            EXPECT_FALSE(gameWon || bothLost) << "abandoned with Escape";
            break;
        case Shows::Stall:
            EXPECT_GT(maxOwed(golden), 1) << "ticks were owed after a stall";
            EXPECT_GT(shotsFired, 0) << "with warm barrels, so the skipped cooling shows";
            break;
        case Shows::TunnelLoss:
            EXPECT_NE(leftCannon.alive, rightCannon.alive) << "one cannon lost, one left";
            EXPECT_EQ(leftCannon.alive ? rightTunnelBroken : leftTunnelBroken, 11);
            break;
        case Shows::Lost:
            EXPECT_TRUE(gameOver && bothLost && !gameWon);
            break;
        case Shows::Won:
            EXPECT_TRUE(gameWon);
            EXPECT_EQ(wave, 30);
            break;
        }
    }
    jokeMode = false;
    debugMode = false;
    selectUiTexts(LANG_ENGLISH);
}

} // namespace
