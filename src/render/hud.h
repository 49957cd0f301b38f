#pragma once

#include "render/box.h"

// Draws the counters, score, heat bars and messages into backbuffer; changes no state.
void drawHud();

// The display in its drawing order, texts and heat bars, with what the renderer needs to tell
// whether a piece changed.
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
