#include "fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>

const char* const FONT_TITLE = "/usr/share/fonts/truetype/play/Play-Bold.ttf";
const char* const FONT_TEXT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const FONT_TEXT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

namespace {

struct RawGlyph {
    int left = 0, top = 0, w = 0, h = 0, advance = 0;
    std::vector<uint8_t> bits; // w*h, 0/1
};

FT_Library library() {
    static FT_Library lib = nullptr;
    if (!lib && FT_Init_FreeType(&lib) != 0) {
        std::fprintf(stderr, "FreeType cannot start\n");
        std::exit(1);
    }
    return lib;
}

FT_Face openFace(const std::string& file, int pixelSize) {
    FT_Face face = nullptr;
    if (FT_New_Face(library(), file.c_str(), 0, &face) != 0) {
        std::fprintf(stderr, "cannot open font %s (install the Debian font packages)\n",
                     file.c_str());
        std::exit(1);
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    return face;
}

RawGlyph loadGlyph(FT_Face face, unsigned long ch) {
    RawGlyph g;
    if (FT_Load_Char(face, ch, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return g;
    FT_GlyphSlot s = face->glyph;
    g.left = s->bitmap_left;
    g.top = s->bitmap_top;
    g.w = static_cast<int>(s->bitmap.width);
    g.h = static_cast<int>(s->bitmap.rows);
    g.advance = static_cast<int>(s->advance.x >> 6);
    g.bits.assign(static_cast<size_t>(g.w) * g.h, 0);
    for (int y = 0; y < g.h; y++)
        for (int x = 0; x < g.w; x++) {
            const unsigned char* row = s->bitmap.buffer + y * s->bitmap.pitch;
            g.bits[static_cast<size_t>(y) * g.w + x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
        }
    return g;
}

struct Metrics {
    int ascent = 0, descent = 0;
};

Metrics measure(const std::vector<RawGlyph>& gs) {
    Metrics m;
    for (const RawGlyph& g : gs) {
        if (g.h == 0) continue;
        m.ascent = std::max(m.ascent, g.top);
        m.descent = std::max(m.descent, g.h - g.top);
    }
    return m;
}

std::vector<RawGlyph> loadAscii(const std::string& file, int pixelSize) {
    FT_Face face = openFace(file, pixelSize);
    std::vector<RawGlyph> gs;
    for (unsigned long c = 32; c <= 126; c++)
        gs.push_back(loadGlyph(face, c));
    FT_Done_Face(face);
    return gs;
}

// Outline margins: one pixel all round, one more right and below for the shadow.
int extraWidth(bool shadow) {
    return shadow ? 3 : 2;
}

Glyph toGlyph(const Picture& p, uint8_t value) {
    Glyph g;
    g.w = p.w;
    g.h = p.h;
    g.pixels.resize(p.px.size());
    for (size_t i = 0; i < p.px.size(); i++)
        g.pixels[i] = p.px[i] ? value : 0;
    return g;
}

} // namespace

int fitPixelSize(const std::string& file, int lo, int hi, int maxHeight, bool shadow) {
    for (int size = hi; size > lo; size--) {
        Metrics m = measure(loadAscii(file, size));
        if (m.ascent + m.descent + extraWidth(shadow) <= maxHeight) return size;
    }
    return lo;
}

FontLayers rasteriseFont(const std::string& file, int pixelSize, bool shadow) {
    std::vector<RawGlyph> gs = loadAscii(file, pixelSize);
    Metrics m = measure(gs);
    int cellH = m.ascent + m.descent + extraWidth(shadow);
    FontLayers out;
    for (const RawGlyph& g : gs) {
        int shift = std::max(0, -g.left);
        int inkRight = g.left + shift + g.w;
        // the advance keeps one blank column between letters; ink never loses its outline
        int cellW =
            std::max(g.advance + shift + extraWidth(shadow) - 1, inkRight + extraWidth(shadow));
        Picture front(cellW, cellH);
        for (int y = 0; y < g.h; y++)
            for (int x = 0; x < g.w; x++)
                if (g.bits[static_cast<size_t>(y) * g.w + x])
                    front.set(1 + g.left + shift + x, 1 + m.ascent - g.top + y, 1);
        Picture back = front;
        back.outline(1);
        if (shadow) back.paste(back.crop(0, 0, cellW - 1, cellH - 1), 1, 1);
        out.front.push_back(toGlyph(front, 15));
        out.held.push_back(toGlyph(front, 15));
        out.back.push_back(toGlyph(back, 31));
    }
    return out;
}

Picture letteringMask(const std::string& file, int pixelSize, const std::string& text,
                      int extraSpacing) {
    FT_Face face = openFace(file, pixelSize);
    std::vector<RawGlyph> gs;
    for (unsigned char c : text)
        gs.push_back(loadGlyph(face, c));
    FT_Done_Face(face);
    int pen = 0, minX = 1 << 20, maxX = -(1 << 20), minY = 1 << 20, maxY = -(1 << 20);
    std::vector<int> pens;
    for (const RawGlyph& g : gs) {
        pens.push_back(pen);
        if (g.w > 0) {
            minX = std::min(minX, pen + g.left);
            maxX = std::max(maxX, pen + g.left + g.w);
            minY = std::min(minY, -g.top);
            maxY = std::max(maxY, g.h - g.top);
        }
        pen += g.advance + extraSpacing;
    }
    if (maxX < minX) return Picture(1, 1);
    Picture out(maxX - minX, maxY - minY);
    for (size_t i = 0; i < gs.size(); i++) {
        const RawGlyph& g = gs[i];
        for (int y = 0; y < g.h; y++)
            for (int x = 0; x < g.w; x++)
                if (g.bits[static_cast<size_t>(y) * g.w + x])
                    out.set(pens[i] + g.left + x - minX, y - g.top - minY, 1);
    }
    return out;
}

FontLayers largeFont() {
    int size = fitPixelSize(FONT_TITLE, 10, 30, 25, true);
    return rasteriseFont(FONT_TITLE, size, true);
}
FontLayers mediumFont() {
    int size = fitPixelSize(FONT_TEXT_BOLD, 8, 20, 14, false);
    return rasteriseFont(FONT_TEXT_BOLD, size, false);
}
FontLayers smallFont() {
    int size = fitPixelSize(FONT_TEXT, 7, 16, 12, false);
    return rasteriseFont(FONT_TEXT, size, false);
}
