// Prints what the screen tests compare captures against: the game palette and the pictures
// of chosen datafile objects, as text.
// Usage: zarnok_datdump DATAFILE [INDEX...]
// Output: "palette" then 256 lines "r g b" (0..63), then per INDEX "bitmap INDEX W H" and H
// lines of W palette indices.
#include <allegro.h>

#include <cstdio>
#include <cstdlib>

#include "headless.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DATAFILE [INDEX...]\n", argv[0]);
        return 2;
    }
    DATAFILE* data = startHeadless(argv[1]);
    if (!data) return 1;
    DATAFILE* pal = find_datafile_object(data, "GFX_GAMEPAL");
    if (!pal) return 1;
    const RGB* rgb = static_cast<const RGB*>(pal->dat);
    std::printf("palette\n");
    for (int i = 0; i < 256; ++i)
        std::printf("%d %d %d\n", rgb[i].r, rgb[i].g, rgb[i].b);
    int count = 0;
    while (data[count].type != DAT_END)
        ++count;
    for (int a = 2; a < argc; ++a) {
        const int index = std::atoi(argv[a]);
        if (index < 0 || index >= count || data[index].type != DAT_BITMAP) return 1;
        BITMAP* b = static_cast<BITMAP*>(data[index].dat);
        std::printf("bitmap %d %d %d\n", index, b->w, b->h);
        for (int y = 0; y < b->h; ++y)
            for (int x = 0; x < b->w; ++x)
                std::printf(x + 1 < b->w ? "%d " : "%d\n", getpixel(b, x, y));
    }
    unload_datafile(data);
    return 0;
}
