#pragma once
#include <allegro.h>

#include "render/box.h"

enum class Align { Left, Centre, Right };

struct FontPair {
    FONT* back;
    FONT* front;
};

// One text of the display kept as a finished picture: outline and letters drawn once with the
// fonts onto colour 0, then copied into each frame with 0 left out, which gives the very pixels
// the two font passes would. The fonts draw again only when the words change, which is seldom
// next to the thousands of frames a second.
struct HudText {
    // What decides the pixels: the label row, the number shown with it and the fonts.
    const char* label = nullptr;
    double number = 0;
    FontPair fonts{nullptr, nullptr};
    bool valid = false;
    bool shown = false;           // drawn by the last drawHud
    unsigned version = 0;         // counts the redraws of the picture
    ScreenArea box{0, 0, -1, -1}; // where its pixels lie on the screen; empty when none
    BITMAP* picture = nullptr;    // 640 wide, one line of the tallest font high
    int top = 0;                  // screen row of the picture's first row
};

// Makes the pictures, sized for the game's fonts. Called once at start-up; later calls do
// nothing.
void prepareHudTexts();

// True when `t` already shows these words in these fonts.
inline bool showsWords(const HudText& t, const char* label, double number, FontPair pair) {
    return t.valid && t.label == label && t.number == number && t.fonts.back == pair.back &&
           t.fonts.front == pair.front;
}

// Draws `words` afresh into t's picture with both fonts, as the display places them.
void redrawHudText(HudText& t, const char* label, double number, const char* words, FontPair pair,
                   Align align, int x, int y, int colour);

// Copies t's picture into `target`.
void pasteHudText(const HudText& t, BITMAP* target);
