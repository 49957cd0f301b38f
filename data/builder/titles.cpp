// Title pictures, the two language pictures and the fine-print badges.
#include <algorithm>
#include <cmath>
#include <string>

#include "maths.h"
#include "art.h"
#include "fonts.h"
#include "palette.h"

namespace {

using namespace pal;

// Paints a lettering mask with a vertical ramp, a dark rim and a drop shadow.
void paintLettering(Picture& p, const Picture& mask, int x0, int y0, int rampFirst, int rampCount,
                    uint8_t rim, uint8_t shadow, int shadowOffset) {
    Picture rimmed(mask.w + 4, mask.h + 4);
    rimmed.paste(mask, 2, 2);
    rimmed.outline(2);
    rimmed.outline(2);
    for (int y = 0; y < rimmed.h; y++)
        for (int x = 0; x < rimmed.w; x++)
            if (rimmed.get(x, y))
                p.set(x0 - 2 + x + shadowOffset, y0 - 2 + y + shadowOffset, shadow);
    for (int y = 0; y < rimmed.h; y++)
        for (int x = 0; x < rimmed.w; x++) {
            uint8_t m = rimmed.get(x, y);
            if (!m) continue;
            if (m == 2) {
                p.set(x0 - 2 + x, y0 - 2 + y, rim);
                continue;
            }
            float t = static_cast<float>(y - 2) / std::max(1, mask.h - 1);
            // a bright chrome line across the upper third
            uint8_t c = rampDither(rampFirst, rampCount, t, x, y);
            if (std::fabs(t - 0.42f) < 0.03f) c = ramp(rampFirst, 0);
            bool topEdge = !rimmed.get(x, y - 1) || rimmed.get(x, y - 1) == 2;
            p.set(x0 - 2 + x, y0 - 2 + y, topEdge ? ramp(rampFirst, 0) : c);
        }
}

Picture pixelDouble(const Picture& src) {
    Picture out(src.w * 2, src.h * 2);
    for (int y = 0; y < out.h; y++)
        for (int x = 0; x < out.w; x++)
            out.set(x, y, src.get(x / 2, y / 2));
    return out;
}

Picture title(const std::string& tagline) {
    Picture p(600, 220);
    Picture word = letteringMask(FONT_TITLE, 128, "Zarnok", 4);
    int wx = (p.w - word.w) / 2, wy = 36;
    paintLettering(p, word, wx, wy, GOLDS, GOLDS_N, TITLE_BACK, ramp(VIOLET, 1), 4);
    // a saucer buzzing the logo
    Picture saucer = pixelDouble(saucerBig()[0]);
    p.paste(saucer, wx + word.w - saucer.w / 2 - 10, wy - saucer.h + 8);
    Picture line = letteringMask(FONT_TITLE, 22, tagline, 3);
    int lx = (p.w - line.w) / 2, ly = wy + word.h + 22;
    paintLettering(p, line, lx, ly, PLASMA + 1, 7, ramp(PLASMA, 15), TEXT_BACK, 2);
    // thin rules either side of the tagline
    p.hline(lx - 70, lx - 12, ly + line.h / 2, ramp(PLASMA, 6));
    p.hline(lx + line.w + 12, lx + line.w + 70, ly + line.h / 2, ramp(PLASMA, 6));
    return p;
}

// A small plate for the fine print: frame, lettering and a little emblem on the left.
Picture plate(const std::string& text, int w, int h, uint8_t textColour) {
    Picture p(w, h);
    p.rect(1, 0, w - 2, h - 1, ramp(STEEL, 1));
    p.rect(0, 1, w - 1, h - 2, ramp(STEEL, 1));
    p.hline(1, w - 2, 0, ramp(STEEL, 5));
    p.hline(1, w - 2, h - 1, ramp(STEEL, 0));
    p.frame(2, 2, w - 3, h - 3, ramp(STEEL, 3));
    Picture word = letteringMask(FONT_TITLE, 13, text, 1);
    int x0 = w - word.w - 6, y0 = (h - word.h) / 2;
    for (int y = 0; y < word.h; y++)
        for (int x = 0; x < word.w; x++)
            if (word.get(x, y)) p.set(x0 + x, y0 + y, textColour);
    return p;
}

} // namespace

Picture titleEnglish() {
    return title("DEFEND THE LAST CITY");
}
Picture titleGerman() {
    return title("VERTEIDIGE DIE LETZTE STADT");
}

// The language screen prints its digit in the large font centred on x 40, from y 15 of each
// picture: a dark disc with a light rim behind it keeps the white digit readable on any colour.
void digitDisc(Picture& p) {
    p.disc(40.0f, 26.5f, 12.5f, WHITE);
    p.disc(40.0f, 26.5f, 11.5f, FLAG_BLACK);
}

Picture flagGerman() {
    Picture p(80, 60);
    p.rect(0, 0, 79, 19, FLAG_BLACK);
    p.rect(0, 20, 79, 39, FLAG_RED);
    p.rect(0, 40, 79, 59, FLAG_GOLD);
    digitDisc(p);
    return p;
}

Picture flagEnglish() {
    Picture p(80, 60, FLAG_BLUE);
    // white saltire, red saltire, white cross, red cross
    p.thickLine(0, 0, 80, 60, 6.0f, WHITE);
    p.thickLine(80, 0, 0, 60, 6.0f, WHITE);
    p.thickLine(0, 0, 80, 60, 2.0f, FLAG_RED);
    p.thickLine(80, 0, 0, 60, 2.0f, FLAG_RED);
    p.rect(32, 0, 47, 59, WHITE);
    p.rect(0, 22, 79, 37, WHITE);
    p.rect(35, 0, 44, 59, FLAG_RED);
    p.rect(0, 25, 79, 34, FLAG_RED);
    digitDisc(p);
    return p;
}

Picture badgeAllegro() {
    Picture p = plate("ALLEGRO 4", 104, 24, GOLD);
    // a little game-pad emblem
    p.rect(6, 8, 17, 15, ramp(GREY, 9));
    p.hline(7, 16, 8, ramp(GREY, 12));
    p.hline(8, 10, 11, ramp(GREY, 3));
    p.line(9, 10, 9, 12, ramp(GREY, 3));
    p.set(14, 10, HOT);
    p.set(15, 12, SMALL);
    return p;
}

Picture badgeDumb() {
    Picture p = plate("DUMB", 104, 24, ramp(PLASMA, 3));
    // a wave on a tiny screen: the music player
    p.rect(6, 6, 27, 17, ramp(SKY, 2));
    for (int x = 7; x < 27; x++) {
        int y = 11 + static_cast<int>(
                         std::lround(3.5 * maths::sin((x - 7) * 0.7) * maths::cos((x - 7) * 0.15)));
        p.set(x, y, ramp(PLASMA, 4));
    }
    return p;
}

Picture badgeAuthor() {
    // Our own emblem: a saucer over the city inside a round shield. The menu copies it without
    // a mask at (556, 396), so the corners outside the shield carry the menu's own pixels.
    const Picture menu = menuBackground();
    Picture p(64, 64);
    p.disc(32.0f, 32.0f, 31.5f, ramp(STEEL, 5));
    p.disc(32.0f, 32.0f, 29.5f, ramp(STEEL, 1));
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++)
            if (p.get(x, y) == ramp(STEEL, 1))
                p.set(x, y, rampDither(SKY, SKY_N, (y - 4) / 56.0f, x, y));
    for (int i = 0; i < 7; i++) { // skyline
        int bx = 12 + i * 6, bh = 8 + (i * 7) % 13;
        p.rect(bx, 50 - bh, bx + 4, 50, ramp(STEEL, 3));
        p.set(bx + 2, 52 - bh, ramp(WINDOW, 1));
    }
    p.rect(6, 50, 57, 56, ramp(ROCK, 2));
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) {
            float d = maths::hypot(x + 0.5f - 32.0f, y + 0.5f - 32.0f);
            if (d > 29.5f && d <= 31.5f) p.set(x, y, d < 30.5f ? ramp(STEEL, 7) : ramp(STEEL, 3));
            if (d > 31.5f) p.set(x, y, menu.get(556 + x, 396 + y));
        }
    Picture saucer = saucerSmall()[0];
    p.paste(pixelDouble(saucer), 10, 12);
    p.thickLine(42, 16, 50, 40, 0.9f, ramp(PLASMA, 5)); // a shell streaking up
    p.disc(41.5f, 15.5f, 1.6f, WHITE);
    Picture z = letteringMask(FONT_TITLE, 14, "Z", 0);
    for (int y = 0; y < z.h; y++)
        for (int x = 0; x < z.w; x++)
            if (z.get(x, y)) p.set(28 + x, 34 + y, GOLD);
    return p;
}
