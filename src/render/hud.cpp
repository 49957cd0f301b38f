// The heads-up display: counters, score, heat bars and the messages between waves and at the
// end. It only draws; the renderer restores its areas before the next frame.
#include "render/hud.h"

#include <allegro.h>

#include <algorithm>
#include <cstdio>

#include "frame/resources.h"
#include "frame/texts.h"
#include "game/cannons.h"
#include "game/world.h"
#include "render/fast_draw.h"
#include "render/hud_texts.h"

namespace {

constexpr int WHITE = 15;
constexpr int SMALL_SAUCER_COLOUR = 33;
constexpr int MEDIUM_SAUCER_COLOUR = 86;
constexpr int BIG_SAUCER_COLOUR = 122;
constexpr int SCORE_COLOUR = 71;
constexpr int HEAT_COOL_COLOUR = 96;
constexpr int HEAT_WARM_COLOUR = 71;
constexpr int HEAT_HOT_COLOUR = 32;
constexpr int LAST_WAVE = 30;
constexpr char NEXT_WAVE_FORMAT[] = "%s %i";
constexpr char BONUS_FORMAT[] = "%s %i";

FontPair small() {
    return {fontSmallBack, fontSmallFront};
}
FontPair medium() {
    return {fontMediumBack, fontMediumFront};
}
FontPair large() {
    return {fontLargeBack, fontLargeFront};
}

// The texts in drawing order; the heat bars go between the first seven and the rest.
enum Item {
    ITEM_SMALLS,
    ITEM_MEDIUMS,
    ITEM_BIGS,
    ITEM_WAVE,
    ITEM_HIT_RATIO,
    ITEM_SCORE_LABEL,
    ITEM_SCORE,
    ITEM_GAME_OVER,
    ITEM_GAME_WON,
    ITEM_NEXT_WAVE,
    ITEM_SURVIVAL_BONUS,
    ITEM_ACCURACY_BONUS,
    ITEM_COUNT
};
static_assert(ITEM_COUNT == HUD_TEXT_COUNT);

// The drawing order: the first seven texts, the two heat bars, then the messages.
constexpr int PIECE_LEFT_HEAT = ITEM_SCORE + 1;
constexpr int PIECE_RIGHT_HEAT = ITEM_SCORE + 2;
static_assert(HUD_PIECE_COUNT == ITEM_COUNT + 2);

// The text a piece shows, or -1 for a heat bar.
constexpr int textOfPiece(int piece) {
    return piece < PIECE_LEFT_HEAT ? piece : piece > PIECE_RIGHT_HEAT ? piece - 2 : -1;
}

HudText items[ITEM_COUNT];

// Every text goes out twice at the same place, the back font making the outline and the front
// font the letters, over a transparent background. The kept picture is redrawn only when the
// label or the number differ from what it shows; `format` writes the words then.
template <class Format>
void setText(Item i, bool shown, FontPair pair, Align align, int x, int y, int colour,
             const char* label, double number, Format format) {
    HudText& t = items[i];
    t.shown = shown;
    if (!shown || showsWords(t, label, number, pair)) return;
    char line[256];
    format(line, sizeof line);
    redrawHudText(t, label, number, line, pair, align, x, y, colour);
}

int heatColour(float heat) {
    if (heat >= HEAT_FIRE_LIMIT) return HEAT_HOT_COLOUR;
    if (heat >= COOLING_THRESHOLD) return HEAT_WARM_COLOUR;
    return HEAT_COOL_COLOUR;
}

// A bar 5 pixels wide growing upward from 20 pixels above the pivot; at heat 0 one line.
constexpr int HEAT_BAR_W = 5;
struct HeatBar {
    bool shown;
    int left, base, top, colour;
};

HeatBar heatBar(const Cannon& c, int left) {
    int base = c.y - 20;
    return {c.alive, left, base, base - static_cast<int>(c.heat), heatColour(c.heat)};
}

HeatBar heatBar(int piece) {
    return piece == PIECE_LEFT_HEAT ? heatBar(leftCannon, leftCannon.x - 15)
                                    : heatBar(rightCannon, rightCannon.x + 15);
}

// The pixels a bar covers: its rows and its width.
ScreenArea barArea(const HeatBar& bar) {
    return {bar.left, std::min(bar.top, bar.base), bar.left + HEAT_BAR_W - 1,
            std::max(bar.top, bar.base)};
}

} // namespace

void layoutHud() {
    setText(ITEM_SMALLS, true, small(), Align::Left, 10, 0, SMALL_SAUCER_COLOUR, uiTexts[0], STK,
            [](char* l, int n) { std::snprintf(l, n, "%s: %i", uiTexts[0], STK); });
    setText(ITEM_MEDIUMS, true, small(), Align::Left, 10, 15, MEDIUM_SAUCER_COLOUR, uiTexts[1], MTK,
            [](char* l, int n) { std::snprintf(l, n, "%s: %i", uiTexts[1], MTK); });
    setText(ITEM_BIGS, true, small(), Align::Left, 10, 30, BIG_SAUCER_COLOUR, uiTexts[2], BTK,
            [](char* l, int n) { std::snprintf(l, n, "%s: %i", uiTexts[2], BTK); });
    setText(ITEM_WAVE, true, large(), Align::Centre, 320, 20, WHITE, uiTexts[6], wave,
            [](char* l, int n) { std::snprintf(l, n, "%s: %i", uiTexts[6], wave); });
    double percent = static_cast<double>(accuracy * 100);
    setText(ITEM_HIT_RATIO, true, small(), Align::Centre, 320, 0, WHITE, uiTexts[8], percent,
            [=](char* l, int n) { std::snprintf(l, n, "%s: %3.0f%%", uiTexts[8], percent); });
    setText(ITEM_SCORE_LABEL, true, medium(), Align::Right, 630, 0, SCORE_COLOUR, uiTexts[7], 0,
            [](char* l, int n) { std::snprintf(l, n, "%s", uiTexts[7]); });
    setText(ITEM_SCORE, true, large(), Align::Right, 630, 20, SCORE_COLOUR, nullptr, shownScore,
            [](char* l, int n) { std::snprintf(l, n, "%6i", shownScore); });

    setText(ITEM_GAME_OVER, gameOver, large(), Align::Centre, 320, 100, WHITE, uiTexts[9], 0,
            [](char* l, int n) { std::snprintf(l, n, "%s", uiTexts[9]); });
    setText(ITEM_GAME_WON, gameWon, large(), Align::Centre, 320, 140, SCORE_COLOUR, uiTexts[10], 0,
            [](char* l, int n) { std::snprintf(l, n, "%s", uiTexts[10]); });
    setText(ITEM_NEXT_WAVE, wavePause > 0 && wave <= LAST_WAVE && !gameWon, large(), Align::Centre,
            320, 180, SCORE_COLOUR, uiTexts[3], wave,
            [](char* l, int n) { std::snprintf(l, n, NEXT_WAVE_FORMAT, uiTexts[3], wave); });
    int survival = buildingBonus * difficulty;
    setText(ITEM_SURVIVAL_BONUS, wavePause > 0 && buildingBonus > 0 && wave > 1, medium(),
            Align::Centre, 320, 210, WHITE, uiTexts[4], survival,
            [=](char* l, int n) { std::snprintf(l, n, BONUS_FORMAT, uiTexts[4], survival); });
    int precision = accuracyBonus * difficulty;
    setText(ITEM_ACCURACY_BONUS, wavePause > 0 && accuracyBonus > 0 && wave > 1, medium(),
            Align::Centre, 320, 224, WHITE, uiTexts[5], precision,
            [=](char* l, int n) { std::snprintf(l, n, BONUS_FORMAT, uiTexts[5], precision); });
}

namespace {

// One piece of the display, texts and heat bars in drawing order.
void drawHudPiece(int piece) {
    int text = textOfPiece(piece);
    if (text >= 0) {
        if (items[text].shown) pasteHudText(items[text], backbuffer);
        return;
    }
    HeatBar bar = heatBar(piece);
    if (!bar.shown) return;
    const ScreenArea a = barArea(bar);
    fillArea(backbuffer, a.x0, a.y0, a.x1, a.y1, bar.colour);
}

} // namespace

void drawHud() {
    layoutHud();
    for (int piece = 0; piece < HUD_PIECE_COUNT; piece++)
        drawHudPiece(piece);
}

void markHud(HudMark marks[HUD_PIECE_COUNT]) {
    for (int piece = 0; piece < HUD_PIECE_COUNT; piece++) {
        int text = textOfPiece(piece);
        if (text >= 0) {
            marks[piece] = {items[text].shown, items[text].version, items[text].box};
            continue;
        }
        // A bar's pixels follow from its rows and its colour.
        HeatBar bar = heatBar(piece);
        marks[piece] = {bar.shown, static_cast<unsigned>(bar.colour), barArea(bar)};
    }
}
