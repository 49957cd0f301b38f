#include "render/pause_mark.h"

#include <allegro.h>

#include "frame/resources.h"
#include "frame/texts.h"

namespace {

// Across the sky, above the message box of the waves' and the game's end.
constexpr int MARK_X = 170, MARK_Y = 70, MARK_W = 300, MARK_H = 84;
constexpr int PANEL = 0;  // black, as the night sky
constexpr int FRAME = 71; // the score's colour
constexpr int BACK = 31;  // every text's back layer
constexpr int TITLE = 71; // the word, in the score's colour
constexpr int HINT = 15;  // the way on, in white

// Every text of the game goes out twice at the same place: the back font makes the outline.
void drawPair(FONT* back, FONT* front, int y, int frontColour, const char* text) {
    if (!text) return; // the texts not chosen yet
    const int x = MARK_X + MARK_W / 2;
    textout_centre_ex(backbuffer, back, text, x, y, BACK, -1);
    textout_centre_ex(backbuffer, front, text, x, y, frontColour, -1);
}

} // namespace

Box pauseMarkBox() {
    return screenPart(MARK_X, MARK_Y, MARK_W, MARK_H);
}

void drawPauseMark() {
    rectfill(backbuffer, MARK_X, MARK_Y, MARK_X + MARK_W - 1, MARK_Y + MARK_H - 1, PANEL);
    rect(backbuffer, MARK_X, MARK_Y, MARK_X + MARK_W - 1, MARK_Y + MARK_H - 1, FRAME);
    rect(backbuffer, MARK_X + 2, MARK_Y + 2, MARK_X + MARK_W - 3, MARK_Y + MARK_H - 3, FRAME);
    drawPair(fontLargeBack, fontLargeFront, MARK_Y + 12, TITLE, uiTexts[UI_TEXT_PAUSED]);
    drawPair(fontSmallBack, fontSmallFront, MARK_Y + 56, HINT, uiTexts[UI_TEXT_PAUSE_HINT]);
}
