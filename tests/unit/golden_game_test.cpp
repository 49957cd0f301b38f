// Game frames against their golden pictures, each at a moment of a golden recording
// (tests/replays/golden) replayed through the real logic ticks: an ordinary moment in each
// language, the pause before a wave with its bonus lines, joke mode, the debug overlay, the
// game lost and the game won.
#include <gtest/gtest.h>

#include <allegro.h>

#include <functional>
#include <string>
#include <vector>

#include "frame/texts.h"
#include "game/recording_file.h"
#include "game/replay.h"
#include "game/simulation.h"
#include "game/waves.h"
#include "game/world.h"
#include "golden_support.h"
#include "render/render.h"
#include "screens/menu.h"

namespace {

Recording recording; // too large for the stack

struct Checkpoint {
    std::string name;
    const char* recordingFile;
    std::function<bool()> reached;
};

std::function<bool()> atTick(int tick) {
    return [tick] { return replayTicksRun() >= tick; };
}

// Names the checkpoint in gtest's messages instead of dumping its bytes.
void PrintTo(const Checkpoint& c, std::ostream* os) {
    *os << c.name;
}

bool wavePauseWithBonuses() {
    return wave >= 2 && wavePause > 0 && wavePause < WAVE_PAUSE_TICKS - 5 && buildingBonus > 0 &&
           accuracyBonus > 0;
}

const Checkpoint CHECKPOINTS[] = {
    {"game_ordinary_en", "easy.zrp", atTick(400)},
    {"game_ordinary_de", "normal.zrp", atTick(400)},
    {"game_pause_bonus_en", "won.zrp", wavePauseWithBonuses},
    {"game_pause_bonus_de", "normal.zrp", wavePauseWithBonuses},
    {"game_joke_en", "joke.zrp", atTick(500)},
    {"game_debug_de", "debug.zrp", atTick(300)},
    {"game_over_de", "lost.zrp", [] { return gameOver; }},
    {"game_won_en", "won.zrp", [] { return gameWon; }},
};

class GoldenGameFrames : public ::testing::TestWithParam<Checkpoint> {
  protected:
    void SetUp() override {
        savedDebug = debugMode;
        savedJoke = jokeMode;
        savedLanguage = language;
    }
    void TearDown() override {
        replayStop();
        debugMode = savedDebug;
        jokeMode = savedJoke;
        selectUiTexts(savedLanguage);
    }
    bool savedDebug = false, savedJoke = false;
    int savedLanguage = LANG_ENGLISH;
};

TEST_P(GoldenGameFrames, MatchTheGoldenPicture) {
    const Checkpoint& c = GetParam();
    const std::string path =
        std::string(ZARNOK_SOURCE_DIR) + "/tests/replays/golden/" + c.recordingFile;
    const char* why = readRecordingFile(path.c_str(), recording);
    ASSERT_EQ(why, nullptr) << c.recordingFile << ": " << why;
    replayStart(recording);
    while (!c.reached() && !replayFinished() && replayMismatch().tick < 0)
        replayRunTo(replayTicksRun() + 1);
    ASSERT_LT(replayMismatch().tick, 0)
        << c.recordingFile
        << " no longer replays: " << describeMismatch(recording, replayMismatch());
    ASSERT_TRUE(c.reached()) << c.name << ": " << c.recordingFile
                             << " ended before the moment this picture shows";
    clear_to_color(screen, 1);
    fullRedrawRequested = true;
    renderFrame();
    const std::string difference = golden::compareWithGolden(c.name.c_str(), screen);
    EXPECT_TRUE(difference.empty())
        << difference << " (" << c.recordingFile << " after " << replayTicksRun() << " ticks)";
}

INSTANTIATE_TEST_SUITE_P(Pictures, GoldenGameFrames, ::testing::ValuesIn(CHECKPOINTS),
                         [](const auto& info) { return info.param.name; });

} // namespace
