#pragma once
// Fonts and lettering rasterised with FreeType from free fonts installed from Debian.
// Glyphs are rendered without anti-aliasing, so every pixel is set or empty and the
// game's colour fonts paint them in whatever colour a text is drawn with.
#include <string>
#include <vector>

#include "datwriter.h"
#include "picture.h"

struct FontLayers {
    std::vector<Glyph> held, back, front; // ASCII 32..126 each, same cell sizes in all three
};

// One size of the game's text: the font file, the pixel size and whether the back layer
// carries a drop shadow below and right of the outline.
FontLayers rasteriseFont(const std::string& file, int pixelSize, bool shadow);

// Largest pixel size in lo..hi whose cells are at most maxHeight high.
int fitPixelSize(const std::string& file, int lo, int hi, int maxHeight, bool shadow);

// A line of lettering as a picture of set (1) and empty (0) pixels, tightly cropped.
Picture letteringMask(const std::string& file, int pixelSize, const std::string& text,
                      int extraSpacing = 0);

// The font files, found where Debian installs them.
extern const char* const FONT_TITLE; // bold techno sans for headlines and logos
extern const char* const FONT_TEXT;  // clean sans for body text

// The three sizes the game draws its texts in.
FontLayers largeFont();  // at most 25 pixels high
FontLayers mediumFont(); // at most 14
FontLayers smallFont();  // at most 12, so the two small menu lines 12 apart do not touch
