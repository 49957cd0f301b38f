#include "screens/story.h"

#include <allegro.h>

#include "frame/mouse.h"
#include "frame/objects.h"
#include "frame/resources.h"
#include "frame/texts.h"
#include "screens/switching.h"
#include "render/present.h"

namespace {
constexpr int STORY_FIRST_ROW = 39;
constexpr int STORY_LINES = 28;
constexpr int MISSION_FIRST_ROW = 67;
constexpr int MISSION_LINES = 5;
constexpr int INSTRUCTION_FIRST_ROW = 72;
constexpr int LINE_HEIGHT = 14;

// Front colours of the controls and scoring lines; the saucer lines keep their sizes' colours.
constexpr int INSTRUCTION_COLOURS[16] = {71, 15, 15, 15, 71, 33, 86, 122,
                                         15, 15, 15, 15, 15, 15, 15, 15};

void centred(FONT* back, FONT* front, int y, int backColour, int frontColour, const char* text) {
    textprintf_centre_ex(backbuffer, back, 320, y, backColour, -1, "%s", text);
    textprintf_centre_ex(backbuffer, front, 320, y, frontColour, -1, "%s", text);
}

void smallLeft(int x, int y, int frontColour, const char* text) {
    textprintf_ex(backbuffer, fontSmallBack, x, y, 31, -1, "%s", text);
    textprintf_ex(backbuffer, fontSmallFront, x, y, frontColour, -1, "%s", text);
}

void pageFrame(int titleRow) {
    blit(FRAME_BITMAP(OBJ_SCREEN_BACKGROUND), backbuffer, 0, 0, 0, 0, 640, 480);
    centred(fontLargeBack, fontLargeFront, 10, 135, 71, uiTexts[titleRow]);
}

void pageFooterAndShow() {
    centred(fontMediumBack, fontMediumFront, 460, 31, 71, uiTexts[36]);
    presentWhole();
}
} // namespace

void drawStoryScreen() {
    pageFrame(37);
    for (int i = 0; i < STORY_LINES; ++i)
        centred(fontSmallBack, fontSmallFront, 50 + LINE_HEIGHT * i, 31, 15,
                uiTexts[STORY_FIRST_ROW + i]);
    pageFooterAndShow();
}

void drawMissionScreen() {
    pageFrame(38);
    for (int i = 0; i < MISSION_LINES; ++i)
        centred(fontSmallBack, fontSmallFront, 50 + LINE_HEIGHT * i, 31, i == 4 ? 33 : 15,
                uiTexts[MISSION_FIRST_ROW + i]);
    for (int i = 0; i < 16; ++i)
        smallLeft(20, 150 + LINE_HEIGHT * i, INSTRUCTION_COLOURS[i],
                  uiTexts[INSTRUCTION_FIRST_ROW + i]);
    pageFooterAndShow();
}

void showStoryAndMission() {
    show_mouse(nullptr);
    enterScreen(SCREEN_STORY, drawStoryScreen);
    drawStoryScreen();
    waitForClick();
    enterScreen(SCREEN_INSTRUCTIONS, drawMissionScreen);
    drawMissionScreen();
    waitForClick();
    // Keys do not end the pages; typed there, they must not act on the menu afterwards.
    clear_keybuf();
}
