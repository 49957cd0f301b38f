// Review pictures of the built datafile: a contact sheet of every picture, animation run,
// font and palette entry, plus mock-ups of the game, menu and text screens composed the
// way the game composes them. Usage: zarnok_sheet DATAFILE OUTDIR
#include <allegro.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <string>

#include "frame/objects.h"
#include "frame/texts.h"
#include "password.h"
#include "png_out.h"

DATAFILE* gameData = nullptr;

namespace {

constexpr int SHEET_W = 1320;
constexpr int SHEET_BG = 3;
RGB palette[256];
FONT *largeBack, *largeFront, *mediumBack, *mediumFront, *smallBack, *smallFront;

BITMAP* frame(int i) {
    return FRAME_BITMAP(i);
}

void label(BITMAP* b, int x, int y, const std::string& s) {
    textout_ex(b, font, s.c_str(), x, y, 15, -1);
}

enum Align { LEFT, CENTRE, RIGHT };
void text2(BITMAP* b, FONT* back, FONT* front, const std::string& s, int x, int y, int backCol,
           int frontCol, Align a = LEFT) {
    auto draw = [&](FONT* f, int col) {
        if (a == CENTRE)
            textout_centre_ex(b, f, s.c_str(), x, y, col, -1);
        else if (a == RIGHT)
            textout_right_ex(b, f, s.c_str(), x, y, col, -1);
        else
            textout_ex(b, f, s.c_str(), x, y, col, -1);
    };
    draw(back, backCol);
    draw(front, frontCol);
}

struct Cursor {
    BITMAP* b;
    int x = 10, y = 10, rowH = 0;
    void newline(int gap = 14) {
        y += rowH + gap;
        x = 10;
        rowH = 0;
    }
    void put(BITMAP* src, int scale, const std::string& name) {
        int w = src->w * scale, h = src->h * scale;
        int cellW = std::max(w, text_length(font, name.c_str())) + 8;
        if (x + cellW > SHEET_W - 10) newline();
        label(b, x, y, name);
        stretch_sprite(b, src, x, y + 10, w, h);
        x += cellW;
        rowH = std::max(rowH, h + 10);
    }
    void heading(const std::string& s) {
        if (x > 10) newline();
        textout_ex(b, font, s.c_str(), 10, y, 71, -1);
        y += 12;
    }
};

void contactSheet(const std::string& out) {
    BITMAP* b = create_bitmap(SHEET_W, 6000);
    clear_to_color(b, SHEET_BG);
    Cursor c{b};
    struct Run {
        int first, count;
        const char* name;
    };
    const Run runs[] = {{198, 12, "small saucer (loop)"},
                        {146, 11, "medium saucer (ping-pong)"},
                        {38, 8, "big saucer (loop)"},
                        {46, 9, "bomb"},
                        {119, 10, "drill bomb (ping-pong)"},
                        {161, 8, "shell"},
                        {76, 12, "muzzle flash"},
                        {169, 10, "hit flash"},
                        {3, 16, "explosion (10-18: building hit)"},
                        {210, 8, "trail"},
                        {89, 8, "rare trail"},
                        {182, 16, "small saucer debris"},
                        {130, 16, "medium saucer debris"},
                        {22, 16, "big saucer debris"},
                        {60, 16, "building debris"},
                        {102, 16, "cannon debris"},
                        {157, 4, "tunnel debris"}};
    for (const Run& r : runs) {
        c.heading(std::to_string(r.first) + "-" + std::to_string(r.first + r.count - 1) + " " +
                  r.name);
        for (int i = r.first; i < r.first + r.count; i++)
            c.put(frame(i), 2, std::to_string(i));
        c.newline(6);
    }
    c.heading("pictures (x2)");
    for (int i : {0, 1, 2, 55, 98, 57, 58, 59, 88, 101, 118})
        c.put(frame(i), 2, std::to_string(i));
    c.newline(6);
    c.heading("223-233 broken tunnel segments (x2)");
    for (int i = 223; i <= 233; i++)
        c.put(frame(i), 2, std::to_string(i));
    c.newline(6);
    c.heading("titles, ground (x1)");
    c.put(frame(56), 1, "56");
    c.put(frame(99), 1, "99");
    c.newline(6);
    c.put(frame(100), 2, "100 (x2)");
    c.newline(6);
    for (int i : {129, 221, 222})
        c.put(frame(i), 1, std::to_string(i));
    c.newline(6);
    c.heading("fonts: large 19-21, medium 179-181, small 218-220 (back 31 + front)");
    std::string all;
    for (int ch = 32; ch <= 126; ch++)
        all += static_cast<char>(ch);
    struct F {
        FONT *back, *front;
    } fonts[] = {{largeBack, largeFront}, {mediumBack, mediumFront}, {smallBack, smallFront}};
    for (const F& f : fonts) {
        int h = text_height(f.front);
        blit(frame(129), b, 0, 100, 10, c.y, SHEET_W - 20, h * 3 + 8);
        text2(b, f.back, f.front, all.substr(0, 48), 14, c.y + 2, 31, 15);
        text2(b, f.back, f.front, all.substr(48), 14, c.y + 2 + h, 31, 71);
        text2(b, f.back, f.front, "Angriffswelle 30  Ueberlebensbonus 1500  Smalls left: 12", 14,
              c.y + 2 + 2 * h, 31, 33);
        c.y += h * 3 + 14;
    }
    c.heading("palette");
    for (int i = 0; i < 256; i++) {
        int x = 10 + (i % 32) * 38, y = c.y + (i / 32) * 30;
        rectfill(b, x, y + 9, x + 34, y + 27, i);
        label(b, x, y, std::to_string(i));
    }
    c.y += 8 * 30 + 10;
    BITMAP* used = create_sub_bitmap(b, 0, 0, SHEET_W, c.y);
    writePng(out.c_str(), used, palette);
    destroy_bitmap(used);
    destroy_bitmap(b);
}

struct SceneSetup {
    int floors[4], startFloors[4];
    int leftBroken, rightBroken;
    bool leftAlive, rightAlive;
    float leftDeg, rightDeg;
};

void drawSprite(BITMAP* b, int obj, int x, int y) {
    draw_sprite(b, frame(obj), x - frame(obj)->w / 2, y - frame(obj)->h / 2);
}

// The game screen composed in the game's order: backdrop, ground and its mirror, buildings,
// tunnel damage, then stars, cannons, moving things and the heads-up texts.
void gameScene(BITMAP* b, const SceneSetup& s, int seed) {
    const int bx[4] = {183, 263, 337, 417};
    const int tx[11] = {263, 223, 183, 143, 103, 63, 23, 0, 0, 0, 0};
    const int ty[11] = {131, 131, 131, 131, 131, 131, 131, 91, 51, 11, 0};
    blit(frame(129), b, 0, 0, 0, 0, 640, 480);
    draw_sprite(b, frame(100), 0, 300);
    draw_sprite_h_flip(b, frame(100), 320, 300);
    for (int e = 0; e < 4; e++)
        for (int i = 0; i <= s.floors[e]; i++) {
            int img = -1;
            if (i < s.floors[e]) img = 57;
            if (i == s.floors[e] && i < s.startFloors[e]) img = 58;
            if (i == s.floors[e] - 1 && i == s.startFloors[e] - 1) img = 59;
            if (i == s.startFloors[e]) break;
            if (img >= 0) draw_sprite(b, frame(img), bx[e], 411 - i * frame(img)->h);
        }
    for (int i = 0; i < s.leftBroken; i++)
        draw_sprite(b, frame(223 + i), tx[i], ty[i] + 300);
    for (int i = 0; i < s.rightBroken; i++)
        draw_sprite_h_flip(b, frame(223 + i), 600 - tx[i], ty[i] + 300);
    srand(seed);
    for (int i = 0; i < 100; i++) {
        int k = rand() % 20 + 1;
        putpixel(b, rand() % 640, rand() % 261, 26 - static_cast<int>(5 * (k * 0.1f)));
    }
    if (s.leftAlive) {
        pivot_sprite(b, frame(101), 25, 295, 0, 3, ftofix(256 - s.leftDeg * 128 / 180));
        draw_sprite(b, frame(118), 0, 280);
        rectfill(b, 10, 275, 14, 275 - 8, 96);
    }
    if (s.rightAlive) {
        pivot_sprite(b, frame(101), 614, 295, 0, 3, ftofix(s.rightDeg * 128 / 180 + 128));
        draw_sprite_h_flip(b, frame(118), 600, 280);
        rectfill(b, 629, 275, 633, 275 - 16, 71);
    }
    drawSprite(b, 198 + seed % 12, 140, 120);
    drawSprite(b, 146 + seed % 11, 300, 90);
    drawSprite(b, 38 + seed % 8, 470, 150);
    drawSprite(b, 46 + seed % 9, 470, 190);
    drawSprite(b, 119 + seed % 10, 283, 380);
    float la = s.leftDeg * 3.14159f / 180;
    drawSprite(b, 76 + seed % 3, 25 + static_cast<int>(37 * std::cos(la)),
               295 - static_cast<int>(37 * std::sin(la)));
    drawSprite(b, 161 + seed % 8, 25 + static_cast<int>(90 * std::cos(la)),
               295 - static_cast<int>(90 * std::sin(la)));
    drawSprite(b, 3 + 6 + seed % 3, 220, 170);
    drawSprite(b, 169 + 2, 298, 98);
    for (int k = 0; k < 4; k++) {
        drawSprite(b, 182 + k * 4 + seed % 4, 200 + k * 12, 190 - k * 6);
        drawSprite(b, 210 + k * 2, 196 + k * 12, 196 - k * 6);
    }
    drawSprite(b, 89 + 3, 238, 200);
    drawSprite(b, 10 + 2, 203, 331);
    draw_sprite(b, frame(88), 300 - 20, 200 - 20);
    // heads-up texts
    text2(b, smallBack, smallFront, "Smalls left: 12", 10, 0, 31, 33);
    text2(b, smallBack, smallFront, "Mediums left: 5", 10, 15, 31, 86);
    text2(b, smallBack, smallFront, "Bigs left: 2", 10, 30, 31, 122);
    text2(b, largeBack, largeFront, "Wave: 17", 320, 20, 31, 15, CENTRE);
    text2(b, smallBack, smallFront, "Hit-ratio:  87%", 320, 0, 31, 15, CENTRE);
    text2(b, mediumBack, mediumFront, "Score", 630, 0, 31, 71, RIGHT);
    text2(b, largeBack, largeFront, " 12340", 630, 20, 31, 71, RIGHT);
    text2(b, largeBack, largeFront, "Angriffswelle 30", 320, 180, 31, 71, CENTRE);
    text2(b, mediumBack, mediumFront, "Ueberlebensbonus 1500", 320, 210, 31, 15, CENTRE);
    text2(b, mediumBack, mediumFront, "Genauigkeitsbonus 300", 320, 224, 31, 15, CENTRE);
    rect(b, 180, 180, 459, 254, 32); // the message box that the game erases
}

void menuScreen(BITMAP* b, int lang) {
    const char* const* t = lang ? uiTextsEnglish : uiTextsGerman;
    blit(frame(221), b, 0, 0, 0, 0, 640, 480);
    blit(frame(1), b, 0, 0, 556, 396, 64, 64);
    int h0 = frame(0)->h, h2 = frame(2)->h;
    draw_sprite(b, frame(2), 20, 480 - h0 - h2 - 40);
    draw_sprite(b, frame(0), 20, 480 - h0 - 20);
    text2(b, smallBack, smallFront, t[17], 20, 460 - h0 - h2 - 40, 79, 64);
    text2(b, smallBack, smallFront, t[14], 20, 460, 79, 64);
    text2(b, smallBack, smallFront, t[15], 20, 460 - h0 - 20, 79, 64);
    text2(b, smallBack, smallFront, t[13], 620, 460, 79, 64, RIGHT);
    BITMAP* title = frame(lang ? 56 : 99);
    draw_sprite(b, title, 320 - title->w / 2, 0);
    std::string items[7] = {
        t[18], std::string(t[19]) + "-" + t[27], t[20],
        t[21], std::string(t[29]) + "-" + t[31], std::string(t[30]) + "-" + t[32],
        t[25]};
    const int ys[7] = {270, 300, 330, 360, 390, 402, 420};
    for (int i = 0; i < 7; i++) {
        bool small = i == 4 || i == 5;
        text2(b, small ? smallBack : largeBack, small ? smallFront : largeFront, items[i], 320,
              ys[i], 31, i == 1 ? 16 : 25, CENTRE);
    }
}

void languageScreen(BITMAP* b) {
    blit(frame(222), b, 0, 0, 0, 0, 640, 480);
    text2(b, largeBack, largeFront, "-1 Waehle deine Sprache-", 320, 50, 22, 15, CENTRE);
    text2(b, largeBack, largeFront, "-2 Select your language-", 320, 80, 22, 15, CENTRE);
    rect(b, 279, 169, 360, 230, 15);
    rect(b, 279, 309, 360, 370, 15);
    draw_sprite(b, frame(98), 280, 170);
    draw_sprite(b, frame(55), 280, 310);
    text2(b, largeBack, largeFront, "1", 320, 185, 22, 15, CENTRE);
    text2(b, largeBack, largeFront, "2", 320, 325, 22, 15, CENTRE);
}

void missionScreen(BITMAP* b, int lang) {
    const char* const* t = lang ? uiTextsEnglish : uiTextsGerman;
    blit(frame(222), b, 0, 0, 0, 0, 640, 480);
    text2(b, largeBack, largeFront, t[38], 320, 10, 135, 71, CENTRE);
    for (int i = 0; i < 5; i++)
        text2(b, smallBack, smallFront, t[67 + i], 320, 50 + 14 * i, 31, i == 4 ? 33 : 15, CENTRE);
    const int fronts[16] = {71, 15, 15, 15, 71, 33, 86, 122, 15, 15, 15, 15, 15, 15, 15, 15};
    for (int i = 0; i < 16; i++)
        text2(b, smallBack, smallFront, t[72 + i], 20, 150 + 14 * i, 31, fronts[i]);
    text2(b, mediumBack, mediumFront, t[36], 320, 460, 31, 71, CENTRE);
}

void storyScreen(BITMAP* b, int lang) {
    const char* const* t = lang ? uiTextsEnglish : uiTextsGerman;
    blit(frame(222), b, 0, 0, 0, 0, 640, 480);
    text2(b, largeBack, largeFront, t[37], 320, 10, 135, 71, CENTRE);
    for (int i = 0; i < 28; i++)
        text2(b, smallBack, smallFront, t[39 + i], 320, 50 + 14 * i, 31, 15, CENTRE);
    text2(b, mediumBack, mediumFront, t[36], 320, 460, 31, 71, CENTRE);
}

void topTenEntry(BITMAP* b) {
    blit(frame(222), b, 0, 0, 0, 0, 640, 480);
    text2(b, largeBack, largeFront, "Top 10", 320, 15, 135, 71, CENTRE);
    text2(b, largeBack, largeFront, "With your score of 12340", 320, 50, 31, 86, CENTRE);
    text2(b, largeBack, largeFront, "Belegst du in den Top-Ten den Platz 10", 320, 80, 31, 86,
          CENTRE);
    text2(b, largeBack, largeFront, "Give me your name:", 320, 140, 31, 71, CENTRE);
    text2(b, largeBack, largeFront, "Zarnok Defender......", 320, 240, 31, 15, CENTRE);
    text2(b, mediumBack, mediumFront, "Click <left mousebutton> please", 320, 460, 31, 71, CENTRE);
}

// Writes one 640x480 screen.
template <typename A> void single(const std::string& path, A draw) {
    BITMAP* b = create_bitmap(640, 480);
    draw(b);
    writePng(path.c_str(), b, palette);
    destroy_bitmap(b);
}

// Writes two 640x480 screens side by side.
template <typename A, typename B> void pair(const std::string& path, A left, B right) {
    BITMAP* b = create_bitmap(1280, 480);
    BITMAP* l = create_sub_bitmap(b, 0, 0, 640, 480);
    BITMAP* r = create_sub_bitmap(b, 640, 0, 640, 480);
    left(l);
    right(r);
    writePng(path.c_str(), b, palette);
    destroy_bitmap(l);
    destroy_bitmap(r);
    destroy_bitmap(b);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATAFILE OUTDIR\n", argv[0]);
        return 2;
    }
    if (install_allegro(SYSTEM_NONE, &errno, nullptr) != 0) return 1;
    set_color_depth(8);
    packfile_password(DATAFILE_PASSWORD);
    gameData = load_datafile(argv[1]);
    packfile_password(nullptr);
    if (!gameData) {
        std::fprintf(stderr, "cannot load %s\n", argv[1]);
        return 1;
    }
    DATAFILE* pal = find_datafile_object(gameData, PALETTE_NAME);
    for (int i = 0; i < 256; i++)
        palette[i] = static_cast<RGB*>(pal->dat)[i];
    palette[0].r = palette[0].g = palette[0].b = 0;
    largeBack = static_cast<FONT*>(gameData[20].dat);
    largeFront = static_cast<FONT*>(gameData[21].dat);
    mediumBack = static_cast<FONT*>(gameData[180].dat);
    mediumFront = static_cast<FONT*>(gameData[181].dat);
    smallBack = static_cast<FONT*>(gameData[219].dat);
    smallFront = static_cast<FONT*>(gameData[220].dat);

    std::string dir = argv[2];
    contactSheet(dir + "/sheet.png");
    SceneSetup early{{4, 5, 6, 4}, {4, 6, 6, 4}, 0, 2, true, true, 35.0f, 62.0f};
    SceneSetup late{{0, 2, 0, 1}, {1, 4, 0, 2}, 6, 11, true, false, 80.0f, 0.0f};
    pair(
        dir + "/scene.png", [&](BITMAP* b) { gameScene(b, early, 1); },
        [&](BITMAP* b) { gameScene(b, late, 6); });
    pair(
        dir + "/menu.png", [](BITMAP* b) { menuScreen(b, 1); },
        [](BITMAP* b) { menuScreen(b, 0); });
    pair(
        dir + "/pages.png", [](BITMAP* b) { languageScreen(b); },
        [](BITMAP* b) { missionScreen(b, 1); });
    pair(
        dir + "/pages2.png", [](BITMAP* b) { storyScreen(b, 0); },
        [](BITMAP* b) { topTenEntry(b); });
    // one picture per screen, small enough to keep beside the README
    single(dir + "/screen-language.png", [](BITMAP* b) { languageScreen(b); });
    single(dir + "/screen-menu.png", [](BITMAP* b) { menuScreen(b, 1); });
    single(dir + "/screen-story.png", [](BITMAP* b) { storyScreen(b, 1); });
    single(dir + "/screen-mission.png", [](BITMAP* b) { missionScreen(b, 1); });
    single(dir + "/screen-game.png", [&](BITMAP* b) { gameScene(b, early, 1); });
    single(dir + "/screen-topten.png", [](BITMAP* b) { topTenEntry(b); });
    unload_datafile(gameData);
    return 0;
}
