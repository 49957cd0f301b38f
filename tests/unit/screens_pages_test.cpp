#include <gtest/gtest.h>

#include <allegro.h>

#include "frame/input_feed.h"

#include <vector>

#include "frame/objects.h"
#include "frame/startup.h"
#include "frame/texts.h"
#include "screens/story.h"
#include "screens/switching.h"
#include "screens_player.h"

using screenstest::countColour;
using screenstest::Player;
using screenstest::PlayerScope;
using screenstest::Step;

namespace {

// Pixels of `colour` that the page added over its background in the band (x, y, w, h).
int addedColour(int x, int y, int w, int h, int colour) {
    return countColour(backbuffer, x, y, w, h, colour) -
           countColour(FRAME_BITMAP(OBJ_SCREEN_BACKGROUND), x, y, w, h, colour);
}

TEST(StoryPages, EachPageWaitsForAFullLeftClick) {
    selectUiTexts(LANG_ENGLISH);
    std::vector<int> screensSeen;
    auto see = [&] { screensSeen.push_back(currentScreen); };
    Player p;
    p.steps = {
        {.keyChar = 27, .also = see}, // keys do not end a page
        {.buttons = 2},               // nor does the right button
        {.buttons = 0},
        {.buttons = 1},
        {.buttons = 0}, // released: the mission page follows
        {.buttons = 1, .also = see},
        {.buttons = 1},
        {.buttons = 0},
    };
    PlayerScope scope(p);
    showStoryAndMission();
    EXPECT_EQ(p.next, p.steps.size());
    EXPECT_FALSE(p.overran);
    EXPECT_EQ(testsupport::pendingKeys(), 0) << "a key typed on a page reached the menu";
    ASSERT_EQ(screensSeen.size(), 2u);
    EXPECT_EQ(screensSeen[0], SCREEN_STORY);
    EXPECT_EQ(screensSeen[1], SCREEN_INSTRUCTIONS);
}

TEST(StoryPages, ButtonAlreadyDownLeavesOnItsRelease) {
    int screenAfterRelease = -1;
    Player p;
    p.steps = {{.buttons = 1},
               {.buttons = 0}, // the held press ends the story page at its release
               {.buttons = 1, .also = [&] { screenAfterRelease = currentScreen; }},
               {.buttons = 0}};
    PlayerScope scope(p);
    feedMouseButtons(1);
    showStoryAndMission();
    EXPECT_EQ(screenAfterRelease, SCREEN_INSTRUCTIONS);
    EXPECT_EQ(p.next, 4u);
    EXPECT_FALSE(p.overran);
}

TEST(StoryPages, StoryLinesStandOneUnderAnother) {
    for (int lang : {LANG_GERMAN, LANG_ENGLISH}) {
        selectUiTexts(lang);
        drawStoryScreen();
        EXPECT_GT(addedColour(0, 10, 640, 14, 71), 0) << "title";
        for (int i = 0; i < 28; ++i)
            EXPECT_GT(addedColour(0, 50 + 14 * i, 640, 10, 15), 0) << "line " << i;
        EXPECT_GT(addedColour(0, 460, 640, 14, 71), 0) << "footer";
        EXPECT_EQ(getpixel(screen, 320, 460), getpixel(backbuffer, 320, 460));
    }
}

TEST(StoryPages, MissionPageColoursFollowTheLines) {
    const int instructionColours[16] = {71, 15, 15, 15, 71, 33, 86, 122,
                                        15, 15, 15, 15, 15, 15, 15, 15};
    for (int lang : {LANG_GERMAN, LANG_ENGLISH}) {
        selectUiTexts(lang);
        drawMissionScreen();
        EXPECT_GT(addedColour(0, 10, 640, 14, 71), 0) << "title";
        for (int i = 0; i < 4; ++i)
            EXPECT_GT(addedColour(0, 50 + 14 * i, 640, 10, 15), 0) << "mission " << i;
        EXPECT_GT(addedColour(0, 106, 640, 10, 33), 0) << "the call to arms";
        for (int i = 0; i < 16; ++i) {
            const int y = 150 + 14 * i;
            EXPECT_GT(addedColour(20, y, 620, 10, instructionColours[i]), 0) << "line " << i;
            EXPECT_EQ(addedColour(0, y, 20, 10, instructionColours[i]), 0)
                << "line " << i << " starts at x 20";
        }
    }
}

} // namespace
