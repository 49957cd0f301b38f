// The display's texts as kept pictures; see hud_texts.h.
#include "render/hud_texts.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include <allegro/internal/aintern.h>

#include "frame/resources.h"
#include "render/fast_draw.h"

namespace {

constexpr int BACK_COLOUR = 31;
constexpr int TEXT_ITEMS = 16; // more than the display has
constexpr int PICTURE_W = 640;

BITMAP* pictures[TEXT_ITEMS];
int pictureCount = 0;
int pictureH = 0;

// The pictures' own drawing routines, but for the glyphs: the fonts are colour fonts, whose
// glyphs Allegro paints a pixel at a time with a library call per row, and the score's text is
// painted afresh with each point it counts up.
GFX_VTABLE pictureVtable;
void (*allegroCharacter)(BITMAP*, BITMAP*, int, int, int, int) = nullptr;

// The glyphs of the display's fonts that set no pixel, the space's among them: painting one
// changes nothing, and the score's text starts with spaces.
std::array<BITMAP*, 16> blankGlyphs{};
int blankGlyphCount = 0;

bool blank(BITMAP* glyph) {
    for (int y = 0; y < glyph->h; y++)
        for (int x = 0; x < glyph->w; x++)
            if (glyph->line[y][x]) return false;
    return true;
}

void findBlankGlyphs(FONT* f) {
    if (!is_color_font(f)) return;
    for (auto* range = static_cast<FONT_COLOR_DATA*>(f->data); range; range = range->next)
        for (int c = range->begin; c < range->end; c++) {
            BITMAP* glyph = range->bitmaps[c - range->begin];
            if (glyph && plainBitmap(glyph) && blank(glyph) &&
                blankGlyphCount < static_cast<int>(blankGlyphs.size()))
                blankGlyphs[blankGlyphCount++] = glyph;
        }
}

bool knownBlank(BITMAP* glyph) {
    for (int i = 0; i < blankGlyphCount; i++)
        if (blankGlyphs[i] == glyph) return true;
    return false;
}

void drawCharacter(BITMAP* target, BITMAP* glyph, int x, int y, int colour, int background) {
    if (background >= 0 || !plainBitmap(glyph))
        allegroCharacter(target, glyph, x, y, colour, background);
    else if (!knownBlank(glyph))
        paintGlyph(glyph, target, x, y, colour);
}

void textAt(BITMAP* b, FONT* f, Align align, const char* words, int x, int y, int colour) {
    switch (align) {
    case Align::Left:
        textout_ex(b, f, words, x, y, colour, -1);
        break;
    case Align::Centre:
        textout_centre_ex(b, f, words, x, y, colour, -1);
        break;
    case Align::Right:
        textout_right_ex(b, f, words, x, y, colour, -1);
        break;
    }
}

// The first column in [from, to) of `row` that is not 0, or `to`; eight at a time while 0.
int firstSet(const unsigned char* row, int from, int to) {
    int i = from;
    for (std::uint64_t v; i + 8 <= to; i += 8) {
        std::memcpy(&v, row + i, 8);
        if (v) break;
    }
    while (i < to && !row[i])
        i++;
    return i;
}

// The last column in [from, to) of `row` that is not 0, or from - 1.
int lastSet(const unsigned char* row, int from, int to) {
    int i = to;
    for (std::uint64_t v; i - 8 >= from; i -= 8) {
        std::memcpy(&v, row + i - 8, 8);
        if (v) break;
    }
    while (i > from && !row[i - 1])
        i--;
    return i - 1;
}

BITMAP* nextPicture() {
    if (pictureCount == 0) prepareHudTexts();
    static int handedOut = 0;
    return handedOut < pictureCount ? pictures[handedOut++] : nullptr;
}

} // namespace

void prepareHudTexts() {
    if (pictureCount > 0) return;
    for (FONT* f : {fontSmallBack, fontSmallFront, fontMediumBack, fontMediumFront, fontLargeBack,
                    fontLargeFront}) {
        pictureH = std::max(pictureH, text_height(f));
        findBlankGlyphs(f);
    }
    for (BITMAP*& p : pictures) {
        p = create_bitmap_ex(8, PICTURE_W, pictureH);
        clear_to_color(p, 0);
        if (!allegroCharacter) {
            pictureVtable = *p->vtable;
            allegroCharacter = pictureVtable.draw_character;
            pictureVtable.draw_character = drawCharacter;
        }
        p->vtable = &pictureVtable;
    }
    pictureCount = TEXT_ITEMS;
}

void redrawHudText(HudText& t, const char* label, double number, const char* words, FontPair pair,
                   Align align, int x, int y, int colour) {
    if (!t.picture) t.picture = nextPicture();
    t.label = label;
    t.number = number;
    t.fonts = pair;
    t.valid = true;
    t.version++;
    t.top = y;
    BITMAP* p = t.picture;
    // Only the old words' box can hold pixels; the new words lie within the fonts' lengths.
    if (t.box.x1 >= t.box.x0)
        for (int row = 0; row < pictureH; row++)
            std::memset(p->line[row] + t.box.x0, 0, t.box.x1 - t.box.x0 + 1);
    t.box = {0, 0, -1, -1};
    textAt(p, pair.back, align, words, x, 0, BACK_COLOUR);
    textAt(p, pair.front, align, words, x, 0, colour);
    int from = PICTURE_W, to = 0;
    for (FONT* f : {pair.back, pair.front}) {
        int len = text_length(f, words);
        int left = align == Align::Left ? x : align == Align::Centre ? x - len / 2 : x - len;
        from = std::min(from, left);
        to = std::max(to, left + len);
    }
    from = std::max(from, 0);
    to = std::min(to, PICTURE_W);
    // The box of the pixels actually set, so that copying and erasing touch nothing more.
    int x0 = PICTURE_W, y0 = pictureH, x1 = -1, y1 = -1;
    for (int row = 0; row < pictureH; row++) {
        int first = firstSet(p->line[row], from, to);
        if (first == to) continue;
        x0 = std::min(x0, first), x1 = std::max(x1, lastSet(p->line[row], first, to));
        y0 = std::min(y0, row), y1 = row;
    }
    if (x1 >= 0) t.box = {x0, y + y0, x1, y + y1};
}

void pasteHudText(const HudText& t, BITMAP* target) {
    const Box part = boxOf(t.box);
    if (part.empty()) return;
    copyMasked(t.picture, target, part.x0, part.y0 - t.top, part.x0, part.y0, part.x1 - part.x0,
               part.y1 - part.y0);
}
