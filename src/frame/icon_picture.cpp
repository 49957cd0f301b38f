#include "frame/icon_picture.h"

#include <allegro.h>

#include <algorithm>

namespace {
// Palette entries are 0..63; the icon's channels are 0..255.
uint32_t spread(unsigned char v) {
    return static_cast<uint32_t>((v << 2) | (v >> 4));
}
} // namespace

void drawIconPicture(const BITMAP* saucer, const RGB* palette, int size, uint32_t* argb) {
    BITMAP* pic = const_cast<BITMAP*>(saucer); // getpixel takes no const bitmap
    const int w = pic->w, h = pic->h;
    // Whole-pixel enlargement when the picture fits; otherwise sample it down.
    const int big = std::max(w, h);
    const int outW = big <= size ? w * (size / big) : w * size / big;
    const int outH = big <= size ? h * (size / big) : h * size / big;
    const int left = (size - outW) / 2, top = (size - outH) / 2;
    std::fill(argb, argb + size * size, 0u);
    for (int y = 0; y < outH; y++) {
        for (int x = 0; x < outW; x++) {
            const int c = getpixel(pic, x * w / outW, y * h / outH);
            if (c <= 0) continue;
            const RGB& p = palette[c];
            argb[(top + y) * size + left + x] =
                0xFF000000u | spread(p.r) << 16 | spread(p.g) << 8 | spread(p.b);
        }
    }
}
