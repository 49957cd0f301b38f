// Builds ZRNKDAT2.DAT. Usage: zarnok_datbuild OUTPUT
// Placeholder content: every object has its final index, type and size.
#include <allegro.h>

#include <cstdio>
#include <string>
#include <vector>

#include "audio.h"
#include "datwriter.h"
#include "password.h"

namespace {

struct Picture {
    int w, h;
    std::vector<uint8_t> px;
    Picture(int w_, int h_, uint8_t fill = 0) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_, fill) {}
    void set(int x, int y, uint8_t c) {
        if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<size_t>(y) * w + x] = c;
    }
    void box(int x0, int y0, int x1, int y1, uint8_t c) {
        for (int y = y0; y <= y1; y++)
            for (int x = x0; x <= x1; x++) set(x, y, c);
    }
    void ellipse(uint8_t c) {
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                float dx = (x + 0.5f - w / 2.0f) / (w / 2.0f), dy = (y + 0.5f - h / 2.0f) / (h / 2.0f);
                if (dx * dx + dy * dy <= 1.0f) set(x, y, c);
            }
    }
};

std::vector<DatObject> objects;

std::string objName(const char* base, int i) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s_%02d", base, i);
    return buf;
}

void addPicture(const std::string& name, const Picture& p) {
    objects.push_back(bitmapObject(name, p.w, p.h, p.px));
}

void addRun(const char* base, int count, int w, int h, uint8_t colour, bool round) {
    for (int i = 0; i < count; i++) {
        Picture p(w, h);
        if (round) p.ellipse(colour); else p.box(0, 0, w - 1, h - 1, colour);
        p.set(i % w, h / 2, 15);
        addPicture(objName(base, i), p);
    }
}

// Glyphs copied from Allegro's built-in 8x8 font, scaled, with an outline for the back layer.
std::vector<Glyph> glyphs(int scale, bool back) {
    std::vector<Glyph> out;
    BITMAP* b = create_bitmap(8, 8);
    for (int c = 32; c <= 126; c++) {
        clear_to_color(b, 0);
        char s[2] = {static_cast<char>(c), 0};
        textout_ex(b, font, s, 0, 0, 1, -1);
        Glyph g;
        g.w = 8 * scale + 2;
        g.h = 8 * scale + 2;
        g.pixels.assign(static_cast<size_t>(g.w) * g.h, 0);
        for (int y = 0; y < 8 * scale; y++)
            for (int x = 0; x < 8 * scale; x++) {
                if (getpixel(b, x / scale, y / scale) == 0) continue;
                if (back) {
                    for (int oy = 0; oy <= 2; oy++)
                        for (int ox = 0; ox <= 2; ox++) g.pixels[(y + oy) * g.w + x + ox] = 1;
                } else {
                    g.pixels[(y + 1) * g.w + x + 1] = 1;
                }
            }
        out.push_back(g);
    }
    destroy_bitmap(b);
    return out;
}

void addFonts(const char* base, int scale) {
    objects.push_back(fontObject(objName(base, 0), 32, glyphs(scale, false)));
    objects.push_back(fontObject(objName(base, 1), 32, glyphs(scale, true)));
    objects.push_back(fontObject(objName(base, 2), 32, glyphs(scale, false)));
}

std::vector<uint8_t> palette() {
    std::vector<uint8_t> rgb(256 * 3, 0);
    for (int i = 1; i < 256; i++) {
        rgb[i * 3] = static_cast<uint8_t>((i * 7) % 64);
        rgb[i * 3 + 1] = static_cast<uint8_t>((i * 13) % 64);
        rgb[i * 3 + 2] = static_cast<uint8_t>((i * 29) % 64);
    }
    for (int i = 16; i <= 25; i++) {
        uint8_t v = static_cast<uint8_t>(63 - (i - 16) * 5);
        rgb[i * 3] = rgb[i * 3 + 1] = rgb[i * 3 + 2] = v;
    }
    rgb[15 * 3] = rgb[15 * 3 + 1] = rgb[15 * 3 + 2] = 63;
    rgb[31 * 3] = 4; rgb[31 * 3 + 1] = 4; rgb[31 * 3 + 2] = 12;
    return rgb;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
        return 2;
    }
    if (install_allegro(SYSTEM_NONE, &errno, nullptr) != 0) return 1;
    set_color_depth(8);

    addPicture("BADGE_ALLEGRO", Picture(80, 31, 40));                       // 0
    addPicture("BADGE_AUTHOR", Picture(64, 64, 50));                        // 1
    addPicture("BADGE_DUMB", Picture(80, 31, 60));                          // 2
    addRun("EXPLOSION", 16, 32, 32, 71, true);                              // 3..18
    addFonts("FONT_LARGE", 2);                                              // 19..21
    addRun("DEBRIS_BIG", 16, 8, 8, 122, false);                             // 22..37
    addRun("SAUCER_BIG", 8, 48, 20, 122, true);                             // 38..45
    addRun("BOMB", 9, 6, 10, 32, true);                                     // 46..54
    addPicture("FLAG_ENGLISH", Picture(80, 60, 33));                        // 55
    addPicture("TITLE_ENGLISH", Picture(400, 200, 71));                     // 56
    addPicture("STOREY", Picture(40, 20, 96));                              // 57
    addPicture("BROKEN_TOP", Picture(40, 20, 97));                          // 58
    addPicture("TOP_STOREY", Picture(40, 20, 98));                          // 59
    addRun("DEBRIS_BUILDING", 16, 6, 6, 96, false);                         // 60..75
    addRun("MUZZLE_FLASH", 12, 16, 16, 71, true);                           // 76..87
    {
        Picture p(41, 41);                                                  // 88
        for (int i = 0; i < 41; i++) { p.set(20, i, 15); p.set(i, 20, 15); }
        addPicture("POINTER", p);
    }
    addRun("TRAIL_RARE", 8, 5, 5, 20, true);                                // 89..96
    objects.push_back(paletteObject("GFX_GAMEPAL", palette()));             // 97
    addPicture("FLAG_GERMAN", Picture(80, 60, 86));                         // 98
    addPicture("TITLE_GERMAN", Picture(400, 200, 72));                      // 99
    addPicture("GROUND", Picture(320, 180, 100));                           // 100
    addPicture("BARREL", Picture(40, 7, 101));                              // 101
    addRun("DEBRIS_CANNON", 16, 8, 8, 102, false);                          // 102..117
    addPicture("CANNON_BODY", Picture(50, 30, 103));                        // 118
    addRun("DRILL_BOMB", 10, 8, 12, 104, true);                             // 119..128
    addPicture("GAME_BACKGROUND", Picture(640, 480, 1));                    // 129
    addRun("DEBRIS_MEDIUM", 16, 8, 8, 86, false);                           // 130..145
    addRun("SAUCER_MEDIUM", 11, 32, 14, 86, true);                          // 146..156
    addRun("DEBRIS_TUNNEL", 4, 6, 6, 105, false);                           // 157..160
    addRun("SHELL", 8, 6, 6, 15, true);                                     // 161..168
    addRun("HIT_FLASH", 10, 16, 16, 15, true);                              // 169..178
    addFonts("FONT_MEDIUM", 1);                                             // 179..181
    addRun("DEBRIS_SMALL", 16, 6, 6, 33, false);                            // 182..197
    addRun("SAUCER_SMALL", 12, 24, 10, 33, true);                           // 198..209
    addRun("TRAIL", 8, 4, 4, 22, true);                                     // 210..217
    addFonts("FONT_SMALL", 1);                                              // 218..220
    addPicture("MENU_BACKGROUND", Picture(640, 480, 2));                    // 221
    addPicture("SCREEN_BACKGROUND", Picture(640, 480, 3));                  // 222
    for (int i = 0; i < 11; i++) addPicture(objName("BROKEN_SEGMENT", i), Picture(40, i == 10 ? 10 : 40, 106)); // 223..233
    objects.push_back(rawObject("MUSIC", DAT_ID('I', 'T', ' ', ' '), buildMusicModule())); // 234
    const char* effectNames[7] = {"SND_BIG_EXPLOSION", "SND_DEMOLITION", "SND_FIRE", "SND_MEDIUM_EXPLOSION",
                                  "SND_WAVE_START", "SND_HIT", "SND_SMALL_EXPLOSION"};
    for (int i = 0; i < 7; i++) {
        Effect e = synthEffect(235 + i);
        objects.push_back(sampleObject(effectNames[i], e.freq, e.pcm)); // 235..241
    }

    if (objects.size() != 242) {
        std::fprintf(stderr, "internal error: %zu objects\n", objects.size());
        return 1;
    }
    if (!writeDatafile(argv[1], DATAFILE_PASSWORD, objects)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
