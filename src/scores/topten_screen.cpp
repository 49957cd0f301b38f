#include "scores/topten_screen.h"

#include <allegro.h>
#include <cstdio>
#include <cstring>

#include "frame/mouse.h"
#include "frame/objects.h"
#include "frame/quit_signal.h"
#include "frame/resources.h"
#include "game/recording.h"
#include "game/world.h"
#include "scores/name_entry.h"
#include "scores/topten_display.h"
#include "scores/topten_recordings.h"
#include "scores/topten_save.h"
#include "scores/ui_text.h"
#include "screens/switching.h"
#include "render/present.h"

int entryPosition = 0;

namespace {

enum class Align { Left, Centre, Right };

constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;
constexpr int BACK = 31;
constexpr int TITLE_BACK = 135;
constexpr int SCORE_X = 490;
constexpr int RIGHT_MARGIN_X = 630;
constexpr int ROW_SPACING = 35;
constexpr int NAME_BAND_X = 10;
constexpr int NAME_BAND_Y = 200;
constexpr int NAME_BAND_W = 620;
constexpr int NAME_BAND_H = 100;

// The field the name is typed into, inside the band so that each repaint brings it back: a
// sunken dark panel (shadowed above and left, lit below and right), a frame and corner marks.
constexpr int FIELD_X0 = 96, FIELD_Y0 = 230, FIELD_X1 = 543, FIELD_Y1 = 281;
constexpr int FIELD_FILL = 98;    // the deepest night blue
constexpr int FIELD_SHADOW = 226; // dark violet
constexpr int FIELD_LIGHT = 233;  // light violet
constexpr int FIELD_FRAME = 229;
constexpr int FIELD_MARK = 141; // cyan
constexpr int FIELD_MARK_LENGTH = 10;

void drawNameField() {
    rectfill(backbuffer, FIELD_X0, FIELD_Y0, FIELD_X1, FIELD_Y1, FIELD_FILL);
    hline(backbuffer, FIELD_X0, FIELD_Y0, FIELD_X1, FIELD_SHADOW);
    vline(backbuffer, FIELD_X0, FIELD_Y0, FIELD_Y1, FIELD_SHADOW);
    hline(backbuffer, FIELD_X0, FIELD_Y1, FIELD_X1, FIELD_LIGHT);
    vline(backbuffer, FIELD_X1, FIELD_Y0, FIELD_Y1, FIELD_LIGHT);
    rect(backbuffer, FIELD_X0 - 2, FIELD_Y0 - 2, FIELD_X1 + 2, FIELD_Y1 + 2, FIELD_FRAME);
    for (int x : {FIELD_X0 - 4, FIELD_X1 + 4})
        for (int y : {FIELD_Y0 - 4, FIELD_Y1 + 4}) {
            const int dx = x < FIELD_X0 ? FIELD_MARK_LENGTH : -FIELD_MARK_LENGTH;
            const int dy = y < FIELD_Y0 ? FIELD_MARK_LENGTH : -FIELD_MARK_LENGTH;
            hline(backbuffer, x, y, x + dx, FIELD_MARK);
            vline(backbuffer, x, y, y + dy, FIELD_MARK);
        }
}

// Every text goes out twice at one place: the back font as a shadow, the front font on top.
// The text is always an argument of "%s", never a format of its own.
void drawPair(FONT* back, FONT* front, Align align, int x, int y, int backColour, int frontColour,
              const char* text) {
    FONT* fonts[2] = {back, front};
    int colours[2] = {backColour, frontColour};
    for (int i = 0; i < 2; ++i) {
        switch (align) {
        case Align::Left:
            textprintf_ex(backbuffer, fonts[i], x, y, colours[i], -1, "%s", text);
            break;
        case Align::Centre:
            textprintf_centre_ex(backbuffer, fonts[i], x, y, colours[i], -1, "%s", text);
            break;
        case Align::Right:
            textprintf_right_ex(backbuffer, fonts[i], x, y, colours[i], -1, "%s", text);
            break;
        }
    }
}

void drawLarge(Align align, int x, int y, int back, int front, const char* text) {
    drawPair(fontLargeBack, fontLargeFront, align, x, y, back, front, text);
}

BITMAP* screenBackground() {
    return FRAME_BITMAP(OBJ_SCREEN_BACKGROUND);
}

void drawRow(int i) {
    const TopTenEntry& row = topTen[i];
    const int r = ROW_SPACING * i;
    char text[160];

    std::snprintf(text, sizeof text, "%i.", i + 1);
    drawLarge(Align::Right, 48, 84 + r, BACK, 33, text);

    shownName(row.name, text);
    drawPair(fontMediumBack, fontMediumFront, Align::Left, 50, 80 + r, BACK, 15, text);

    formatDetails(row, text, sizeof text);
    drawPair(fontSmallBack, fontSmallFront, Align::Left, 50, 94 + r, BACK, 71, text);

    // A score too wide for its column (only a damaged file holds one) is moved left to end at
    // the margin instead of running off the screen.
    std::snprintf(text, sizeof text, "%i", static_cast<int>(row.score));
    if (SCORE_X + text_length(fontLargeFront, text) <= RIGHT_MARGIN_X)
        drawLarge(Align::Left, SCORE_X, 80 + r, BACK, 71, text);
    else
        drawLarge(Align::Right, RIGHT_MARGIN_X, 80 + r, BACK, 71, text);
}

} // namespace

void showTopTen() {
    show_mouse(nullptr);
    enterScreen(SCREEN_TOP_TEN, drawTopTenScreen);
    drawTopTenScreen();
    waitForClick();
    // Keys do not leave the table; one typed here (Escape above all) must not act on the menu.
    clear_keybuf();
}

void drawTopTenScreen() {
    blit(screenBackground(), backbuffer, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    drawLarge(Align::Centre, 320, 15, TITLE_BACK, 71, uiText(21));
    drawLarge(Align::Left, 10, 50, TITLE_BACK, 86, uiText(22));
    drawLarge(Align::Left, SCORE_X, 50, TITLE_BACK, 86, uiText(23));
    for (int i = 0; i < TOPTEN_ROWS; ++i)
        drawRow(i);
    drawPair(fontMediumBack, fontMediumFront, Align::Centre, 320, 460, BACK, 71, uiText(36));
    presentWhole();
}

void repaintNameEntry() {
    drawNameEntryScreen();
    drawNameEntryField();
}

bool pollNameEntryKey() {
    if (!keypressed()) return false;
    int ch = readkey() & 0xFF;
    applyNameEntryKey(ch);
    clear_keybuf();
    drawNameEntryField();
    return ch == KEY_CHAR_ENTER;
}

void enterTopTen() {
    // A game cut short by a quit signal did not end as the player meant: no entry for it.
    if (quitRequested()) return;
    show_mouse(nullptr);
    enterScreen(SCREEN_TOP_TEN_ENTRY, repaintNameEntry);
    loadTopTen();
    shownScore = score;
    const int position = findEntryPosition(shownScore);
    if (position >= 0) {
        entryPosition = position;
        drawNameEntryScreen();
        openTopTenRow(entryPosition);
        TopTenEntry& row = topTen[entryPosition];
        row.score = shownScore;
        row.difficulty = difficulty;
        row.hitRatio = accuracy;
        row.wave = wave;
        // Keys pressed during the game are still queued as characters; they are not the name.
        clear_keybuf();
        startNameEntry();
        drawNameEntryField();
        // Each pass also lets a display switch repaint the prompt and the name typed so far.
        // A quit signal ends the entry as Enter would: the name is kept as far as it is typed.
        do {
            screenLoopPass();
        } while (!quitRequested() && !pollNameEntryKey());
        std::memcpy(row.name, nameEntryBuffer, sizeof row.name);
        // The table shown next is the one saved, with any row another game added meanwhile.
        const TopTenEntry result = row;
        entryPosition = enterTopTenResult(result, liveRecording);
    }
    showTopTen();
}

void drawNameEntryScreen() {
    char text[160];
    blit(screenBackground(), backbuffer, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    drawLarge(Align::Centre, 320, 15, TITLE_BACK, 71, uiText(21));
    std::snprintf(text, sizeof text, "%s %i", uiText(33), shownScore);
    drawLarge(Align::Centre, 320, 50, BACK, 86, text);
    std::snprintf(text, sizeof text, "%s %i", uiText(34), entryPosition + 1);
    drawLarge(Align::Centre, 320, 80, BACK, 86, text);
    drawLarge(Align::Centre, 320, 140, BACK, 71, uiText(35));
    presentWhole();
}

void drawNameEntryField() {
    blit(screenBackground(), backbuffer, NAME_BAND_X, NAME_BAND_Y, NAME_BAND_X, NAME_BAND_Y,
         NAME_BAND_W, NAME_BAND_H);
    drawNameField();
    drawLarge(Align::Centre, 320, 240, BACK, 15, nameEntryBuffer);
    presentArea(NAME_BAND_X, NAME_BAND_Y, NAME_BAND_W, NAME_BAND_H);
}
