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
