#pragma once

#include "render/box.h"

// Draws the counters, score, heat bars and messages into backbuffer; changes no state.
void drawHud();

// What the renderer restores for the display each frame: the strip at the top (640 x 45) and
// the message box (180, 180, 280 x 75), each grown where the game's fonts and the texts of the
// current values reach beyond them, so that no letter is left behind when a message goes.
ScreenArea hudStripArea();
ScreenArea messageBoxArea();
// Every row a cannon's heat bar may fill, up to full heat.
ScreenArea heatBarRoom(bool left);

// The display in its drawing order, texts and heat bars, with what the renderer needs to draw
// a piece again only when it changed or something moved across it.
constexpr int HUD_TEXT_COUNT = 12;
constexpr int HUD_PIECE_COUNT = HUD_TEXT_COUNT + 2;
struct HudMark {
    bool shown;       // drawn by that drawHud
    unsigned version; // the pixels it showed; another number means other pixels
    ScreenArea box;   // where its pixels lay; empty when x1 < x0
    bool operator==(const HudMark&) const = default;
};
// Brings every text's picture up to date with the world without drawing anything, so that the
// renderer can compare them with the last frame before it erases.
void layoutHud();
// What drawHud would show now, piece by piece in drawing order (call layoutHud first).
void markHud(HudMark marks[HUD_PIECE_COUNT]);
// One piece of drawHud, as drawHud draws it; the second form only its part within `within`.
void drawHudPiece(int piece);
void drawHudPiece(int piece, const Box& within);
