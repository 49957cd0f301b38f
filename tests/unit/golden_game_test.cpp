// Game frames against their golden pictures, each at a checkpoint of a scripted game played by
// the real logic ticks: an ordinary moment of wave 1, the pause before a wave with its bonus
// lines, the debug overlay, the game lost and the game won.
#include <gtest/gtest.h>

#include <allegro.h>

#include <functional>
#include <string>
#include <vector>

#include "frame/texts.h"
#include "game/simulation.h"
#include "game/waves.h"
#include "game/world.h"
#include "golden_support.h"
#include "render/render.h"
#include "screens/menu.h"

namespace {

// The crosshair leads the first saucer in flight and both buttons are held three ticks in
// four while one is up; with nothing up it sweeps slowly.
SimInput hunter(int t) {
    SimInput in;
    in.mouseX = 220 + (t * 7) % 200;
    in.mouseY = 120;
    for (const Enemy& e : enemies)
        if (e.active) {
            in.mouseX = static_cast<int>(e.x + e.dirX * e.speed * 4);
            in.mouseY = static_cast<int>(e.y);
            in.buttons = t % 4 == 0 ? 0 : 3;
            break;
        }
    return in;
}

// Never fires: the city and then the cannons fall.
SimInput idle(int t) {
    SimInput in;
    in.mouseX = 100 + (t * 3) % 440;
    in.mouseY = 200;
    return in;
}

struct Checkpoint {
    std::string name;
    int language;
    int difficulty;
    unsigned seed;
    bool debug;
    SimInput (*script)(int);
    std::function<void()> before; // changes to the fresh game, if any
    std::function<bool()> reached;
};

bool wavePauseWithBonuses() {
    return wave >= 2 && wavePause > 0 && wavePause < WAVE_PAUSE_TICKS - 5 && buildingBonus > 0 &&
           accuracyBonus > 0;
}

// Ticks played towards the current checkpoint.
int ticksPlayed = 0;

std::vector<Checkpoint> checkpoints() {
    auto afterTicks = [](int n) { return [n] { return ++ticksPlayed >= n; }; };
    auto fresh = [] { ticksPlayed = 0; };
    std::vector<Checkpoint> out;
    for (int lang : {LANG_GERMAN, LANG_ENGLISH}) {
        const std::string tag = lang == LANG_GERMAN ? "_de" : "_en";
        out.push_back({"game_ordinary" + tag, lang, 1, 11, false, hunter, fresh, afterTicks(420)});
        out.push_back(
            {"game_pause_bonus" + tag, lang, 2, 12, false, hunter, fresh, wavePauseWithBonuses});
        out.push_back(
            {"game_over" + tag, lang, 3, 13, false, idle, fresh, [] { return gameOver; }});
        // The last wave at once: the scripted player need not clear 29 waves to be shown the win.
        out.push_back({"game_won" + tag, lang, 1, 14, false, hunter, [] { wave = WAVE_COUNT; },
                       [] { return gameWon; }});
    }
    out.push_back({"game_debug_en", LANG_ENGLISH, 2, 15, true, hunter, fresh, afterTicks(300)});
    return out;
}

class GoldenGameFrames : public ::testing::TestWithParam<Checkpoint> {
  protected:
    void SetUp() override {
        savedDebug = debugMode;
        savedLanguage = language;
    }
    void TearDown() override {
        debugMode = savedDebug;
        selectUiTexts(savedLanguage);
    }
    bool savedDebug = false;
    int savedLanguage = LANG_ENGLISH;
};

TEST_P(GoldenGameFrames, MatchTheGoldenPicture) {
    const Checkpoint& c = GetParam();
    selectUiTexts(c.language);
    debugMode = c.debug;
    jokeMode = false;
    simStartGame(c.difficulty, c.seed);
    c.before();
    constexpr int TICK_LIMIT = 200000;
    int t = 0;
    while (!c.reached() && t < TICK_LIMIT)
        simTick(c.script(t++));
    ASSERT_LT(t, TICK_LIMIT) << c.name << ": the scripted game never reached its checkpoint";
    clear_to_color(screen, 1);
    fullRedrawRequested = true;
    renderFrame();
    const std::string difference = golden::compareWithGolden(c.name.c_str(), screen);
    EXPECT_TRUE(difference.empty()) << difference << " (after " << t << " ticks)";
}

INSTANTIATE_TEST_SUITE_P(Pictures, GoldenGameFrames, ::testing::ValuesIn(checkpoints()),
                         [](const auto& info) { return info.param.name; });

} // namespace
