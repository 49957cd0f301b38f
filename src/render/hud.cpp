// The heads-up display: counters, score, heat bars and the messages between waves and at the
// end. It only draws; the renderer restores its areas before the next frame.
#include "render/hud.h"

#include <allegro.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "frame/startup.h"
#include "frame/texts.h"
#include "game/cannons.h"
#include "game/world.h"

namespace {

constexpr int BACK_COLOUR = 31;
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

enum class Align { Left, Centre, Right };

struct FontPair {
    FONT* back;
    FONT* front;
};

FontPair small() {
    return {fontSmallBack, fontSmallFront};
}
FontPair medium() {
    return {fontMediumBack, fontMediumFront};
}
FontPair large() {
    return {fontLargeBack, fontLargeFront};
}

// Every text goes out twice at the same place: the back font makes the outline, the front
// font the letters, both over a transparent background.
void text(FontPair pair, Align align, int x, int y, int colour, const char* fmt, ...)
    __attribute__((format(printf, 6, 7)));
void text(FontPair pair, Align align, int x, int y, int colour, const char* fmt, ...) {
    char line[256];
    va_list args;
    va_start(args, fmt);
    vsnprintf(line, sizeof line, fmt, args);
    va_end(args);
    FONT* const fonts[2] = {pair.back, pair.front};
    const int colours[2] = {BACK_COLOUR, colour};
    for (int i = 0; i < 2; i++) {
        switch (align) {
        case Align::Left:
            textprintf_ex(backbuffer, fonts[i], x, y, colours[i], -1, "%s", line);
            break;
        case Align::Centre:
            textprintf_centre_ex(backbuffer, fonts[i], x, y, colours[i], -1, "%s", line);
            break;
        case Align::Right:
            textprintf_right_ex(backbuffer, fonts[i], x, y, colours[i], -1, "%s", line);
            break;
        }
    }
}

int heatColour(float heat) {
    if (heat >= HEAT_FIRE_LIMIT) return HEAT_HOT_COLOUR;
    if (heat >= COOLING_THRESHOLD) return HEAT_WARM_COLOUR;
    return HEAT_COOL_COLOUR;
}

// A bar 5 pixels wide growing upward from 20 pixels above the pivot; at heat 0 one line.
void heatBar(const Cannon& c, int left) {
    if (!c.alive) return;
    int base = c.y - 20;
    rectfill(backbuffer, left, base, left + 4, base - static_cast<int>(c.heat), heatColour(c.heat));
}

// Where a text centred at x 320 lands, grown into `area` (corners inclusive).
void growCentred(ScreenArea& area, FontPair pair, int y, const char* fmt, const char* label,
                 int value) {
    char line[256];
    std::snprintf(line, sizeof line, fmt, label, value);
    for (FONT* f : {pair.back, pair.front}) {
        int w = text_length(f, line);
        int left = 320 - w / 2;
        area.x0 = std::min(area.x0, left);
        area.x1 = std::max(area.x1, left + w - 1);
        area.y1 = std::max(area.y1, y + text_height(f) - 1);
    }
}

} // namespace

ScreenArea hudStripArea() {
    ScreenArea a{0, 0, 639, 44};
    int bottom = std::max({30 + text_height(fontSmallBack), 30 + text_height(fontSmallFront),
                           20 + text_height(fontLargeBack), 20 + text_height(fontLargeFront)});
    a.y1 = std::max(a.y1, bottom - 1);
    return a;
}

ScreenArea messageBoxArea() {
    ScreenArea a{180, 180, 459, 254};
    growCentred(a, large(), 180, NEXT_WAVE_FORMAT, uiTexts[3], wave);
    growCentred(a, medium(), 210, BONUS_FORMAT, uiTexts[4], buildingBonus * difficulty);
    growCentred(a, medium(), 224, BONUS_FORMAT, uiTexts[5], accuracyBonus * difficulty);
    return a;
}

void drawHud() {
    text(small(), Align::Left, 10, 0, SMALL_SAUCER_COLOUR, "%s: %i", uiTexts[0], STK);
    text(small(), Align::Left, 10, 15, MEDIUM_SAUCER_COLOUR, "%s: %i", uiTexts[1], MTK);
    text(small(), Align::Left, 10, 30, BIG_SAUCER_COLOUR, "%s: %i", uiTexts[2], BTK);
    text(large(), Align::Centre, 320, 20, WHITE, "%s: %i", uiTexts[6], wave);
    text(small(), Align::Centre, 320, 0, WHITE, "%s: %3.0f%%", uiTexts[8],
         static_cast<double>(accuracy * 100));
    text(medium(), Align::Right, 630, 0, SCORE_COLOUR, "%s", uiTexts[7]);
    text(large(), Align::Right, 630, 20, SCORE_COLOUR, "%6i", shownScore);

    heatBar(leftCannon, leftCannon.x - 15);
    heatBar(rightCannon, rightCannon.x + 15);

    if (gameOver) text(large(), Align::Centre, 320, 100, WHITE, "%s", uiTexts[9]);
    if (gameWon) text(large(), Align::Centre, 320, 140, SCORE_COLOUR, "%s", uiTexts[10]);
    if (wavePause > 0 && wave <= LAST_WAVE && !gameWon)
        text(large(), Align::Centre, 320, 180, SCORE_COLOUR, NEXT_WAVE_FORMAT, uiTexts[3], wave);
    if (wavePause > 0 && buildingBonus > 0 && wave > 1)
        text(medium(), Align::Centre, 320, 210, WHITE, BONUS_FORMAT, uiTexts[4],
             buildingBonus * difficulty);
    if (wavePause > 0 && accuracyBonus > 0 && wave > 1)
        text(medium(), Align::Centre, 320, 224, WHITE, BONUS_FORMAT, uiTexts[5],
             accuracyBonus * difficulty);
}
