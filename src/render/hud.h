#pragma once

// Draws the counters, score, heat bars and messages into backbuffer; changes no state.
void drawHud();

// A rectangle of the screen, corners inclusive.
struct ScreenArea {
    int x0, y0, x1, y1;
};

// What the renderer restores for the display each frame: the strip at the top (640 x 45) and
// the message box (180, 180, 280 x 75), each grown where the game's fonts and the texts of the
// current values reach beyond them, so that no letter is left behind when a message goes.
ScreenArea hudStripArea();
ScreenArea messageBoxArea();

// The texts of the display, with what the renderer needs to erase them only when they change.
constexpr int HUD_TEXT_COUNT = 12;
struct HudTextMark {
    bool shown;       // drawn by that drawHud
    unsigned version; // the picture it showed; another number means other pixels
    ScreenArea box;   // where its pixels lay; empty when x1 < x0
};
// Brings every text's picture up to date with the world without drawing anything, so that the
// renderer can compare them with the last frame before it erases.
void layoutHud();
// What the last drawHud showed.
void markHudTexts(HudTextMark marks[HUD_TEXT_COUNT]);
