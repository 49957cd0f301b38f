#include <gtest/gtest.h>

#include <allegro.h>

#include "frame/input_feed.h"
#include "frame/mouse.h"

#include <string>
#include <vector>

#include "frame/objects.h"
#include "frame/startup.h"
#include "frame/texts.h"
#include "game/world.h"
#include "screens/menu.h"
#include "screens/switching.h"
#include "screens_player.h"

using screenstest::countColour;
using screenstest::Player;
using screenstest::PlayerScope;
using screenstest::Step;

namespace {

constexpr int ITEM_Y[8] = {0, 270, 300, 330, 360, 390, 402, 420};

struct MenuSettings {
    int difficulty;
    bool musicOn, swapStereo, debugMode, jokeMode;
    bool operator==(const MenuSettings&) const = default;
};

MenuSettings currentSettings() {
    return {difficulty, musicOn, swapStereo, debugMode, jokeMode};
}

void applySettings(const MenuSettings& s) {
    difficulty = s.difficulty;
    musicOn = s.musicOn;
    swapStereo = s.swapStereo;
    debugMode = s.debugMode;
    jokeMode = s.jokeMode;
}

class MainMenu : public ::testing::Test {
  protected:
    void SetUp() override {
        saved = currentSettings();
        applySettings({1, true, false, false, false});
        selectUiTexts(LANG_ENGLISH);
        setGameMouseVariables(320, 270);
        menuHover = 1;
        menuNeedsRedraw = true;
    }
    void TearDown() override { applySettings(saved); }

    // Runs the menu with the given steps; it ends by Escape when they run out.
    void run(std::vector<Step> steps) {
        Player p;
        p.steps = std::move(steps);
        PlayerScope scope(p);
        runMainMenu();
        stepsUsed = p.next;
        escapedByScript = p.overran;
    }

    MenuSettings saved{};
    size_t stepsUsed = 0;
    bool escapedByScript = false;
};

TEST_F(MainMenu, HoverBands) {
    const std::pair<int, int> cases[] = {
        {0, -1},  {269, -1}, {270, 1}, {299, 1}, {300, 2}, {329, 2}, {330, 3}, {359, 3}, {360, 4},
        {389, 4}, {390, 5},  {401, 5}, {402, 6}, {419, 6}, {420, 7}, {450, 7}, {479, 7}};
    for (auto [y, item] : cases) {
        EXPECT_EQ(menuItemAt(y), item) << "y " << y;
        setGameMouseVariables(320, y);
        updateMenuHover();
        EXPECT_EQ(menuHover, item) << "y " << y;
    }
}

// Colour 16 marks the hovered item, 25 the others; the background may hold either colour, so
// each item's rows are compared hovered against not hovered.
TEST_F(MainMenu, HoveredItemIsDrawnInTheHighlightColour) {
    auto countInItem = [](int item, int colour) {
        return countColour(screen, 135, ITEM_Y[item], 370, 10, colour);
    };
    for (int item = 1; item <= 7; ++item) {
        const int other = item == 1 ? 2 : 1;
        setGameMouseVariables(320, ITEM_Y[other]);
        updateMenuHover();
        const int plain16 = countInItem(item, 16), plain25 = countInItem(item, 25);
        setGameMouseVariables(320, ITEM_Y[item]);
        updateMenuHover();
        ASSERT_EQ(menuHover, item);
        EXPECT_GT(countInItem(item, 16), plain16) << "item " << item;
        EXPECT_LT(countInItem(item, 25), plain25) << "item " << item;
    }
}

TEST_F(MainMenu, HoverChangeRedrawsOnlyThePanel) {
    setGameMouseVariables(320, 270);
    updateMenuHover();
    clear_to_color(screen, 1);
    updateMenuHover(); // same item: nothing is drawn
    EXPECT_EQ(countColour(screen, 0, 0, 640, 480, 1), 640 * 480);

    setGameMouseVariables(320, 330);
    updateMenuHover();
    EXPECT_EQ(countColour(screen, 0, 0, 640, 240, 1), 640 * 240);
    EXPECT_EQ(countColour(screen, 0, 450, 640, 30, 1), 640 * 30);
    EXPECT_EQ(countColour(screen, 0, 240, 135, 210, 1), 135 * 210);
    EXPECT_EQ(countColour(screen, 505, 240, 135, 210, 1), 135 * 210);
    EXPECT_LT(countColour(screen, 135, 240, 370, 210, 1), 370 * 210);
}

TEST_F(MainMenu, KeysChangeTheSettings) {
    struct Case {
        const char* keys;
        MenuSettings start, end;
    };
    const MenuSettings base{1, true, false, false, false};
    const Case cases[] = {
        {"2", base, {2, true, false, false, false}},
        {"22", base, {3, true, false, false, false}},
        {"222", base, {1, true, false, false, false}},
        {"2", {3, true, false, false, false}, base},
        {"m", base, {1, false, false, false, false}},
        {"mm", base, base},
        {"s", base, {1, true, true, false, false}},
        {"d", base, {1, true, false, true, false}},
        {"j", base, {1, true, false, false, true}},
        {"djdj", base, base},
        {"MSDJx5", base, base}, // letters are lower case only; other keys do nothing
    };
    for (const Case& c : cases) {
        applySettings(c.start);
        std::vector<Step> steps;
        for (const char* k = c.keys; *k; ++k)
            steps.push_back({.keyChar = *k});
        run(steps);
        EXPECT_TRUE(currentSettings() == c.end) << c.keys;
        EXPECT_TRUE(escapedByScript) << c.keys;
    }
}

TEST_F(MainMenu, EscapeLeavesAtOnce) {
    run({{.keyChar = 27}, {.keyChar = '2'}});
    EXPECT_EQ(stepsUsed, 1u);
    EXPECT_EQ(difficulty, 1);
}

TEST_F(MainMenu, ClicksActOnTheHoveredItem) {
    auto clickAt = [](int y) {
        return std::vector<Step>{{.x = 320, .y = y, .buttons = 0}, {.buttons = 1}, {.buttons = 0}};
    };
    auto twice = [](std::vector<Step> a) {
        a.insert(a.end(), a.begin(), a.end());
        return a;
    };
    std::vector<Step> threeOnItem2 = clickAt(310);
    for (int i = 0; i < 2; ++i) {
        auto more = clickAt(310);
        threeOnItem2.insert(threeOnItem2.end(), more.begin(), more.end());
    }

    run(clickAt(305));
    EXPECT_EQ(difficulty, 2);
    run(threeOnItem2);
    EXPECT_EQ(difficulty, 2) << "three clicks on item 2 bring the difficulty back";
    run(clickAt(395));
    EXPECT_FALSE(musicOn);
    run(clickAt(410));
    EXPECT_TRUE(swapStereo);
    run(twice(clickAt(410)));
    EXPECT_TRUE(swapStereo);

    run(clickAt(430)); // item 7 ends the menu without any key
    EXPECT_FALSE(escapedByScript);
    EXPECT_EQ(stepsUsed, 3u);
}

TEST_F(MainMenu, ButtonHeldActsOnceOnRelease) {
    // The click counts when the button goes down; the menu then waits for the release.
    run({{.x = 320, .y = 305, .buttons = 0},
         {.buttons = 1},
         {.buttons = 1},
         {.buttons = 1},
         {.buttons = 0}});
    EXPECT_EQ(difficulty, 2);
    EXPECT_EQ(stepsUsed, 5u);
}

TEST_F(MainMenu, HeldKey2ChangesTheDifficultyOnce) {
    run({{.keyChar = '2', .also = [] { feedKeyHeld(KEY_2, true); }},
         {.keyChar = '2'}, // auto-repeat while held
         {.keyChar = '2'},
         {.also = [] { feedKeyHeld(KEY_2, false); }}});
    EXPECT_EQ(difficulty, 2);
    EXPECT_EQ(stepsUsed, 4u);
}

TEST_F(MainMenu, LanguageKeyChoosesAgain) {
    int screenSeen = -1;
    run({{.keyChar = 'l'}, {.keyChar = '1', .also = [&] { screenSeen = currentScreen; }}});
    EXPECT_EQ(screenSeen, SCREEN_LANGUAGE);
    EXPECT_EQ(language, LANG_GERMAN);
    EXPECT_EQ(uiTexts[18], uiTextsGerman[18]);
    EXPECT_EQ(currentScreen, SCREEN_MAIN_MENU);
}

TEST_F(MainMenu, TitlePictureFollowsTheLanguage) {
    for (int lang : {LANG_GERMAN, LANG_ENGLISH}) {
        selectUiTexts(lang);
        drawMainMenu();
        BITMAP* title = FRAME_BITMAP(lang == LANG_GERMAN ? OBJ_TITLE_GERMAN : OBJ_TITLE_ENGLISH);
        const int x0 = 320 - title->w / 2;
        int same = 0, opaque = 0;
        for (int y = 0; y < title->h; ++y)
            for (int x = 0; x < title->w; ++x) {
                const int c = getpixel(title, x, y);
                if (c == 0) continue;
                ++opaque;
                if (getpixel(screen, x0 + x, y) == c) ++same;
            }
        ASSERT_GT(opaque, 0);
        EXPECT_EQ(same, opaque) << "language " << lang;
    }
}

TEST_F(MainMenu, DebugAndJokeMarkers) {
    auto snapshot = [] {
        std::vector<int> px(640 * 480);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                px[y * 640 + x] = getpixel(screen, x, y);
        return px;
    };
    debugMode = jokeMode = false;
    drawMainMenu();
    const auto plain = snapshot();
    debugMode = jokeMode = true;
    drawMainMenu();
    const auto marked = snapshot();
    int changed = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const int i = y * 640 + x;
            if (plain[i] == marked[i]) continue;
            ++changed;
            EXPECT_EQ(marked[i], 15);
            const bool inDebug = y < 8 && x < 40;
            const bool inJoke = y >= 8 && y < 16 && x < 72;
            EXPECT_TRUE(inDebug || inJoke) << x << "," << y;
        }
    EXPECT_GT(changed, 20);
}

} // namespace
