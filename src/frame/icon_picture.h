#pragma once
// The game's icon: the first frame of the big saucer, enlarged by whole pixels (pixel art stays
// crisp) and centred on a transparent square, in the colours of the game palette. Colour 0 is
// transparent, as it is in the game's sprites. The desktop icons drawn at build time and the
// icon the window carries are both made here, so they are the same picture.
#include <cstdint>

struct BITMAP;
struct RGB;

// The datafile object the icon is drawn from.
constexpr int ICON_PICTURE_OBJECT = 38; // OBJ_SAUCER_BIG

// Fills size x size pixels, row by row, with 0xAARRGGBB values: the saucer in `palette`'s
// colours, alpha 255 where it is drawn and 0 elsewhere.
void drawIconPicture(const BITMAP* saucer, const RGB* palette, int size, uint32_t* argb);
