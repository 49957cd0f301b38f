// Draws texts the way the game's screens draw them and prints the pixels, so that the
// journeys can read the game's own words and numbers back out of an F12 dump.
// Usage: zarnok_textdump DATAFILE, then one request per line on stdin:
//   FRONT BACK FRONTCOLOUR BACKCOLOUR ALIGN X Y TEXT
// FRONT and BACK are font object indices (-1: Allegro's built-in font; BACK -1 and FRONT not
// -1: no back layer), ALIGN is l, c or r. Each request is drawn onto a cleared 640x480
// bitmap (back layer first, then front, transparent background) and answered with one line:
// the advance width of TEXT in the front font, then "x,y,colour" for every pixel drawn.
#include <allegro.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "headless.h"

namespace {

FONT* fontOf(DATAFILE* data, int count, int index) {
    if (index == -1) return font;
    if (index < 0 || index >= count || data[index].type != DAT_FONT) return nullptr;
    return static_cast<FONT*>(data[index].dat);
}

void draw(BITMAP* bmp, FONT* f, char align, int x, int y, int colour, const char* text) {
    if (align == 'c')
        textprintf_centre_ex(bmp, f, x, y, colour, -1, "%s", text);
    else if (align == 'r')
        textprintf_right_ex(bmp, f, x, y, colour, -1, "%s", text);
    else
        textprintf_ex(bmp, f, x, y, colour, -1, "%s", text);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DATAFILE < requests\n", argv[0]);
        return 2;
    }
    DATAFILE* data = startHeadless(argv[1]);
    if (!data) return 1;
    int count = 0;
    while (data[count].type != DAT_END)
        ++count;
    BITMAP* bmp = create_bitmap(640, 480);
    char line[512];
    while (std::fgets(line, sizeof line, stdin)) {
        int front, back, frontColour, backColour, x, y, used = 0;
        char align;
        if (std::sscanf(line, "%d %d %d %d %c %d %d %n", &front, &back, &frontColour, &backColour,
                        &align, &x, &y, &used) < 7) {
            std::printf("error\n");
            std::fflush(stdout);
            continue;
        }
        std::string text(line + used);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        FONT* f = fontOf(data, count, front);
        FONT* b = back == -1 ? nullptr : fontOf(data, count, back);
        if (!f || (back != -1 && !b)) {
            std::printf("error\n");
            std::fflush(stdout);
            continue;
        }
        clear_bitmap(bmp);
        if (b) draw(bmp, b, align, x, y, backColour, text.c_str());
        draw(bmp, f, align, x, y, frontColour, text.c_str());
        std::printf("%d", text_length(f, text.c_str()));
        for (int yy = 0; yy < 480; ++yy)
            for (int xx = 0; xx < 640; ++xx) {
                int c = getpixel(bmp, xx, yy);
                if (c > 0) std::printf(" %d,%d,%d", xx, yy, c);
            }
        std::printf("\n");
        std::fflush(stdout);
    }
    destroy_bitmap(bmp);
    unload_datafile(data);
    return 0;
}
