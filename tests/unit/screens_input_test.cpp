#include <gtest/gtest.h>

#include <allegro.h>

#include "screens/language.h"
#include "frame/mouse.h"
#include "frame/objects.h"
#include "frame/startup.h"
#include "frame/texts.h"
#include "screens/switching.h"
#include "screens_player.h"

using screenstest::Player;
using screenstest::PlayerScope;
using screenstest::Step;

namespace {

TEST(MouseHelpers, InsideIncludesTheBoundsOnly) {
    struct Case {
        int x, y;
        bool inside;
    };
    const Case cases[] = {{280, 170, true},  {360, 230, true},  {320, 200, true},
                          {279, 170, false}, {280, 231, false}, {361, 200, false},
                          {300, 169, false}, {361, 231, false}};
    for (const Case& c : cases) {
        mouse_x = c.x;
        mouse_y = c.y;
        EXPECT_EQ(mouseInside(280, 170, 360, 230), c.inside) << c.x << "," << c.y;
    }
}

TEST(MouseHelpers, ButtonDownTestsTheMask) {
    struct Case {
        int buttons, mask;
        bool down;
    };
    const Case cases[] = {{1, 1, true}, {2, 1, false}, {2, 2, true}, {1, 3, true},
                          {2, 3, true}, {0, 3, false}, {3, 2, true}};
    for (const Case& c : cases) {
        mouse_b = c.buttons;
        EXPECT_EQ(mouseButtonDown(c.mask), c.down) << c.buttons << " & " << c.mask;
    }
    mouse_b = 0;
}

// waitForClick returns at the first read after the release that follows a press; each case
// gives the button states of successive reads and how many reads a correct wait takes.
TEST(MouseHelpers, WaitForClickNeedsPressThenRelease) {
    struct Case {
        const char* what;
        int startButtons;
        std::vector<int> reads;
        size_t readsUsed;
    };
    const Case cases[] = {
        {"press and release", 0, {0, 0, 1, 1, 0}, 5},
        {"already held", 1, {1, 1, 0}, 3},
        {"right button is ignored", 0, {2, 2, 0, 2, 0, 1, 0}, 7},
        {"both buttons, then left released", 0, {3, 3, 2}, 3},
    };
    for (const Case& c : cases) {
        Player p;
        for (int b : c.reads)
            p.steps.push_back(Step{.buttons = b});
        PlayerScope scope(p);
        mouse_b = c.startButtons;
        waitForClick();
        EXPECT_FALSE(p.overran) << c.what;
        EXPECT_EQ(p.next, c.readsUsed) << c.what;
    }
}

struct LanguageCase {
    const char* what;
    int before;
    std::vector<Step> steps;
    int after;
};

TEST(LanguageScreen, KeysAndClicksChoose) {
    const int w = FRAME_BITMAP(OBJ_FLAG_GERMAN)->w;
    const int h = FRAME_BITMAP(OBJ_FLAG_GERMAN)->h;
    const LanguageCase cases[] = {
        {"key 1", LANG_ENGLISH, {{.keyChar = '1'}}, LANG_GERMAN},
        {"key 2", LANG_GERMAN, {{.keyChar = '2'}}, LANG_ENGLISH},
        {"other keys are ignored",
         LANG_ENGLISH,
         {{.keyChar = 'x'}, {.keyChar = '3'}, {.keyChar = '1'}},
         LANG_GERMAN},
        {"click upper picture", LANG_ENGLISH, {{300, 200, 1}, {.buttons = 0}}, LANG_GERMAN},
        {"click lower picture corner",
         LANG_GERMAN,
         {{280 + w, 310 + h, 1}, {.buttons = 0}},
         LANG_ENGLISH},
        {"upper picture corner", LANG_ENGLISH, {{280, 170, 1}, {.buttons = 0}}, LANG_GERMAN},
        {"click between the pictures does nothing",
         LANG_GERMAN,
         {{300, 170 + h + 1, 1}, {.buttons = 0}, {.keyChar = '2'}},
         LANG_ENGLISH},
        {"right button does nothing",
         LANG_ENGLISH,
         {{300, 200, 2}, {.buttons = 0}, {.keyChar = '2'}},
         LANG_ENGLISH},
    };
    for (const LanguageCase& c : cases) {
        selectUiTexts(c.before);
        Player p;
        p.steps = c.steps;
        PlayerScope scope(p);
        runLanguageSelection();
        EXPECT_FALSE(p.overran) << c.what;
        EXPECT_EQ(p.next, c.steps.size()) << c.what;
        EXPECT_EQ(language, c.after) << c.what;
        EXPECT_EQ(uiTexts[18], c.after == LANG_GERMAN ? uiTextsGerman[18] : uiTextsEnglish[18]);
    }
}

// The choice counts as soon as the button goes down; the screen is left only on release.
TEST(LanguageScreen, ChoosesOnPressLeavesOnRelease) {
    selectUiTexts(LANG_ENGLISH);
    int languageWhileHeld = -1;
    int screenWhileWaiting = -1;
    Player p;
    p.steps = {
        {.x = 300, .y = 200, .buttons = 0, .also = [&] { screenWhileWaiting = currentScreen; }},
        {.buttons = 1},
        {.buttons = 1},
        {.buttons = 1, .also = [&] { languageWhileHeld = language; }},
        {.buttons = 0}};
    PlayerScope scope(p);
    runLanguageSelection();
    EXPECT_EQ(screenWhileWaiting, SCREEN_LANGUAGE);
    EXPECT_EQ(languageWhileHeld, LANG_GERMAN);
    EXPECT_EQ(p.next, p.steps.size());
    EXPECT_FALSE(p.overran);
}

TEST(LanguageScreen, DrawsFramesAroundBothPictures) {
    clear_to_color(screen, 0);
    drawLanguageScreen();
    for (int y : {169, 230, 309, 370})
        EXPECT_EQ(getpixel(screen, 320, y), 15) << y;
    for (int x : {279, 360}) {
        EXPECT_EQ(getpixel(screen, x, 200), 15);
        EXPECT_EQ(getpixel(screen, x, 340), 15);
    }
    // The screen shows the composed picture.
    for (int y = 0; y < 480; y += 37)
        for (int x = 0; x < 640; x += 41)
            ASSERT_EQ(getpixel(screen, x, y), getpixel(backbuffer, x, y));
}

} // namespace
