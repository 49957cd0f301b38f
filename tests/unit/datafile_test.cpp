#include <gtest/gtest.h>

#include <allegro.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "frame/objects.h"
#include "frame/startup.h"
#include "frame/texts.h"
#include "render/portable_pivot.h"

namespace {

struct ObjectRun {
    int first;
    int count;
    int type;
    int w; // 0: any size
    int h;
};

// Every object of the map with its type and, where the game depends on it, its size.
constexpr ObjectRun kMap[] = {
    {0, 3, DAT_BITMAP, 0, 0},       {3, 16, DAT_BITMAP, 0, 0},      {19, 3, DAT_FONT, 0, 0},
    {22, 16, DAT_BITMAP, 0, 0},     {38, 8, DAT_BITMAP, 0, 0},      {46, 9, DAT_BITMAP, 0, 0},
    {55, 1, DAT_BITMAP, 80, 60},    {56, 1, DAT_BITMAP, 0, 0},      {57, 3, DAT_BITMAP, 40, 20},
    {60, 16, DAT_BITMAP, 0, 0},     {76, 12, DAT_BITMAP, 0, 0},     {88, 1, DAT_BITMAP, 0, 0},
    {89, 8, DAT_BITMAP, 0, 0},      {97, 1, DAT_PALETTE, 0, 0},     {98, 1, DAT_BITMAP, 80, 60},
    {99, 1, DAT_BITMAP, 0, 0},      {100, 1, DAT_BITMAP, 320, 180}, {101, 1, DAT_BITMAP, 0, 0},
    {102, 16, DAT_BITMAP, 0, 0},    {118, 1, DAT_BITMAP, 0, 0},     {119, 10, DAT_BITMAP, 0, 0},
    {129, 1, DAT_BITMAP, 640, 480}, {130, 16, DAT_BITMAP, 0, 0},    {146, 11, DAT_BITMAP, 0, 0},
    {157, 4, DAT_BITMAP, 0, 0},     {161, 8, DAT_BITMAP, 0, 0},     {169, 10, DAT_BITMAP, 0, 0},
    {179, 3, DAT_FONT, 0, 0},       {182, 16, DAT_BITMAP, 0, 0},    {198, 12, DAT_BITMAP, 0, 0},
    {210, 8, DAT_BITMAP, 0, 0},     {218, 3, DAT_FONT, 0, 0},       {221, 2, DAT_BITMAP, 640, 480},
    {223, 10, DAT_BITMAP, 40, 40},  {233, 1, DAT_BITMAP, 40, 10},   {235, 7, DAT_SAMPLE, 0, 0},
};

// The animation runs: every picture of a run must differ from the one before it, so
// that the game shows motion on every frame change.
struct FrameRun {
    int first, count;
};
constexpr FrameRun kRuns[] = {{3, 16},  {22, 16},  {38, 8},   {46, 9},   {60, 16},  {76, 12},
                              {89, 8},  {102, 16}, {119, 10}, {130, 16}, {146, 11}, {157, 4},
                              {161, 8}, {169, 10}, {182, 16}, {198, 12}, {210, 8}};

BITMAP* bmp(int i) {
    return FRAME_BITMAP(i);
}

bool samePixels(BITMAP* a, BITMAP* b) {
    if (a->w != b->w || a->h != b->h) return false;
    for (int y = 0; y < a->h; y++)
        for (int x = 0; x < a->w; x++)
            if (getpixel(a, x, y) != getpixel(b, x, y)) return false;
    return true;
}

int opaquePixels(BITMAP* b) {
    int n = 0;
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++)
            n += getpixel(b, x, y) > 0;
    return n;
}

const RGB* gamePalette() {
    return static_cast<const RGB*>(find_datafile_object(gameData, PALETTE_NAME)->dat);
}

float colourDistance(int a, int b) {
    const RGB* p = gamePalette();
    float dr = p[a].r - p[b].r, dg = p[a].g - p[b].g, db = p[a].b - p[b].b;
    return std::sqrt(dr * dr + dg * dg + db * db);
}

TEST(Datafile, EveryObjectHasItsIndexTypeAndSize) {
    int n = 0;
    while (gameData[n].type != DAT_END)
        n++;
    ASSERT_EQ(n, OBJ_COUNT);
    int covered = 0;
    for (const ObjectRun& run : kMap) {
        for (int i = run.first; i < run.first + run.count; i++) {
            SCOPED_TRACE(i);
            EXPECT_EQ(gameData[i].type, run.type);
            covered++;
            if (run.type == DAT_BITMAP) {
                BITMAP* b = FRAME_BITMAP(i);
                EXPECT_EQ(bitmap_color_depth(b), 8);
                EXPECT_GT(opaquePixels(b), 0) << "an empty picture";
                if (run.w) {
                    EXPECT_EQ(b->w, run.w);
                    EXPECT_EQ(b->h, run.h);
                }
            }
        }
    }
    EXPECT_EQ(covered, OBJ_COUNT - 1); // all but the music, checked by the sound tests
    EXPECT_EQ(gameData[OBJ_MUSIC].type, DAT_ID('I', 'T', ' ', ' '));
    ASSERT_NE(find_datafile_object(gameData, PALETTE_NAME), nullptr);
    EXPECT_EQ(find_datafile_object(gameData, PALETTE_NAME)->type, DAT_PALETTE);
    EXPECT_GE(bmp(OBJ_BADGE_AUTHOR)->w, 64);
    EXPECT_GE(bmp(OBJ_BADGE_AUTHOR)->h, 64);
}

TEST(Datafile, AnimationRunsChangeOnEveryFrame) {
    for (const FrameRun& r : kRuns) {
        SCOPED_TRACE(r.first);
        for (int i = r.first + 1; i < r.first + r.count; i++)
            EXPECT_FALSE(samePixels(bmp(i - 1), bmp(i))) << "frame " << i << " repeats " << i - 1;
    }
    // The saucers keep one size through their run, so that erasing and collisions match.
    for (const FrameRun& r : {FrameRun{38, 8}, FrameRun{146, 11}, FrameRun{198, 12}})
        for (int i = r.first; i < r.first + r.count; i++) {
            EXPECT_EQ(bmp(i)->w, bmp(r.first)->w);
            EXPECT_EQ(bmp(i)->h, bmp(r.first)->h);
        }
    // Sizes read at a glance: small < medium < big.
    EXPECT_LT(bmp(OBJ_SAUCER_SMALL)->w, bmp(OBJ_SAUCER_MEDIUM)->w);
    EXPECT_LT(bmp(OBJ_SAUCER_MEDIUM)->w, bmp(OBJ_SAUCER_BIG)->w);
}

int differingPixels(BITMAP* a, BITMAP* b) {
    int n = 0;
    for (int y = 0; y < std::min(a->h, b->h); y++)
        for (int x = 0; x < std::min(a->w, b->w); x++)
            n += getpixel(a, x, y) != getpixel(b, x, y);
    return n;
}

// A looping run must not jump where it wraps: the step from its last picture back to the
// first is no bigger than the biggest step inside the run (for the tumbling debris, whose
// quarter turns change different numbers of pixels, half as big again).
TEST(Datafile, LoopingRunsWrapWithoutAJump) {
    struct Loop {
        int first, count, slackPercent;
    };
    const Loop loops[] = {{198, 12, 100}, {38, 8, 100}, {161, 8, 100}, {182, 4, 150}, {130, 4, 150},
                          {22, 4, 150},   {60, 4, 150}, {102, 4, 150}, {157, 4, 150}};
    for (const Loop& r : loops) {
        SCOPED_TRACE(r.first);
        int biggest = 0;
        for (int i = r.first + 1; i < r.first + r.count; i++)
            biggest = std::max(biggest, differingPixels(bmp(i - 1), bmp(i)));
        EXPECT_LE(differingPixels(bmp(r.first + r.count - 1), bmp(r.first)) * 100,
                  biggest * r.slackPercent);
    }
}

TEST(Datafile, PicturesFitTheScreenLayouts) {
    for (int t : {OBJ_TITLE_ENGLISH, OBJ_TITLE_GERMAN}) {
        SCOPED_TRACE(t);
        EXPECT_LE(bmp(t)->w, 640);
        EXPECT_LE(bmp(t)->h, 240) << "the menu items start at y 240";
    }
    EXPECT_FALSE(samePixels(bmp(OBJ_TITLE_ENGLISH), bmp(OBJ_TITLE_GERMAN)));
    // Fine-print badges stand left of the menu panel (x 135) and above their address lines.
    for (int b : {OBJ_BADGE_ALLEGRO, OBJ_BADGE_DUMB}) {
        EXPECT_LE(20 + bmp(b)->w, 135);
        EXPECT_LE(bmp(b)->h, 40);
    }
    // The crosshair's focus (20, 20) is the centre of its drawn pixels.
    BITMAP* c = bmp(OBJ_POINTER);
    int minX = c->w, maxX = -1, minY = c->h, maxY = -1;
    for (int y = 0; y < c->h; y++)
        for (int x = 0; x < c->w; x++)
            if (getpixel(c, x, y) > 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    EXPECT_EQ(minX + maxX, 40);
    EXPECT_EQ(minY + maxY, 40);
    EXPECT_GT(getpixel(c, 20, 20), 0);
}

// The cannon as the game draws it, at every aim from level to straight up, must stay inside
// the box the renderer restores each frame, or it would leave a smear.
TEST(Datafile, CannonsStayInsideTheirEraseBoxesAtEveryAngle) {
    BITMAP* barrel = bmp(OBJ_BARREL);
    EXPECT_GE(barrel->w, 34);
    EXPECT_LE(barrel->w, 40) << "shells leave 37 pixels from the pivot";
    EXPECT_GT(getpixel(barrel, 0, 3), 0) << "the pivot (0, 3) lies on the barrel";
    EXPECT_EQ(bmp(OBJ_CANNON_BODY)->w, 40) << "the mirrored body must put its pivot at 614";
    BITMAP* b = create_bitmap(640, 480);
    for (int deg = 0; deg <= 90; deg++) {
        clear_bitmap(b);
        portablePivotSprite(b, barrel, 25, 295, 0, 3, ftofix(256 - deg * 128.0 / 180));
        draw_sprite(b, bmp(OBJ_CANNON_BODY), 0, 280);
        portablePivotSprite(b, barrel, 614, 295, 0, 3, ftofix(deg * 128.0 / 180 + 128));
        draw_sprite_h_flip(b, bmp(OBJ_CANNON_BODY), 600, 280);
        int outside = 0;
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 640; x++) {
                if (b->line[y][x] == 0) continue;
                bool inLeft = x < 110 && y >= 255 && y < 305;
                bool inRight = x >= 540 && y >= 255 && y < 305;
                outside += !inLeft && !inRight;
            }
        EXPECT_EQ(outside, 0) << "at " << deg << " degrees";
    }
    destroy_bitmap(b);
}

// Ground row r is screen row 300 + r. The street the storeys stand on is row 131 (y 431);
// the segment boxes of the left tunnel are part of the ground and its mirror.
TEST(Datafile, GroundCarriesStreetAndTunnelWhereTheGameExpectsThem) {
    BITMAP* g = bmp(OBJ_GROUND);
    for (int left : {183, 263})
        for (int x = left; x < left + 40; x++) {
            EXPECT_EQ(getpixel(g, x, 130), 0) << "sky shows above the street at x " << x;
            EXPECT_GT(getpixel(g, x, 131), 0) << "street under the building at x " << x;
        }
    const int tx[11] = {263, 223, 183, 143, 103, 63, 23, 0, 0, 0, 0};
    const int ty[11] = {131, 131, 131, 131, 131, 131, 131, 91, 51, 11, 0};
    for (int i = 0; i < 11; i++) {
        SCOPED_TRACE(i);
        BITMAP* seg = bmp(OBJ_BROKEN_SEGMENT + i);
        int differ = 0, holes = 0;
        for (int y = 0; y < seg->h; y++)
            for (int x = 0; x < seg->w; x++) {
                holes += getpixel(g, tx[i] + x, ty[i] + y) == 0;
                differ += getpixel(seg, x, y) != getpixel(g, tx[i] + x, ty[i] + y);
            }
        EXPECT_EQ(holes, 0) << "the intact segment is fully drawn in the ground";
        EXPECT_GT(differ, seg->w * seg->h / 8) << "a broken segment must look broken";
    }
}

TEST(Datafile, PaletteKeepsTextAndSaucersApart) {
    EXPECT_EQ(gamePalette()[0].r + gamePalette()[0].g + gamePalette()[0].b, 0);
    struct Pair {
        int a, b;
        float min;
    };
    // back colour against the fronts drawn on it; the saucer colours against each other;
    // the three heat-bar colours against each other.
    const Pair pairs[] = {{31, 15, 40}, {31, 71, 40},  {31, 33, 40},  {31, 86, 40}, {31, 122, 40},
                          {31, 16, 40}, {31, 25, 25},  {135, 71, 30}, {79, 64, 30}, {22, 15, 15},
                          {33, 86, 25}, {33, 122, 25}, {86, 122, 25}, {96, 71, 25}, {71, 32, 25},
                          {96, 32, 25}, {16, 25, 25}};
    for (const Pair& p : pairs)
        EXPECT_GE(colourDistance(p.a, p.b), p.min) << p.a << " against " << p.b;
    // The dimmest star against every colour of the band the stars drift in (y 0..260), and
    // the saucers against everything above the street they fly over.
    auto colours = [](int maxY) {
        std::set<int> found;
        BITMAP* bg = bmp(OBJ_GAME_BACKGROUND);
        for (int y = 0; y <= maxY; y++)
            for (int x = 0; x < 640; x++)
                found.insert(getpixel(bg, x, y));
        return found;
    };
    for (int s : colours(260))
        EXPECT_GE(colourDistance(25, s), 15) << "dim star against sky colour " << s;
    for (int c : {33, 86, 122})
        for (int s : colours(430))
            EXPECT_GE(colourDistance(c, s), 15) << c << " against sky colour " << s;
}

// Where pictures meet the screens they are drawn on.
TEST(Datafile, PicturesSitWellOnTheirScreens) {
    // The author's badge is copied without a mask at (556, 396): wherever it is not the round
    // shield it must carry the menu's own pixels, or a dark square shows.
    BITMAP* badge = bmp(OBJ_BADGE_AUTHOR);
    BITMAP* menu = bmp(OBJ_MENU_BACKGROUND);
    int square = 0;
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++)
            if (std::hypot(x + 0.5f - 32.0f, y + 0.5f - 32.0f) > 32.5f)
                square += getpixel(badge, x, y) != getpixel(menu, 556 + x, 396 + y);
    EXPECT_EQ(0, square) << "badge corners unlike the menu behind them";

    // The language screen writes "1" and "2" in white (front) over a dark outline (back),
    // centred on x 320, 15 pixels below the top of each picture at x 280: every picture
    // pixel under the white strokes must be dark enough for them to stand out.
    FONT* front = static_cast<FONT*>(gameData[OBJ_FONT_LARGE_FRONT].dat);
    for (auto [flag, digit] : {std::pair{OBJ_FLAG_GERMAN, "1"}, std::pair{OBJ_FLAG_ENGLISH, "2"}}) {
        BITMAP* text = create_bitmap(80, 60);
        clear_to_color(text, 0);
        textout_centre_ex(text, front, digit, 40, 15, 15, -1);
        int strokes = 0, pale = 0;
        for (int y = 0; y < 60; y++)
            for (int x = 0; x < 80; x++)
                if (getpixel(text, x, y) == 15) {
                    strokes++;
                    pale += colourDistance(15, getpixel(bmp(flag), x, y)) < 60;
                }
        destroy_bitmap(text);
        EXPECT_GT(strokes, 20) << digit;
        EXPECT_EQ(0, pale) << "digit " << digit << " lost on its picture";
    }

    // The heat bars (5 wide, 20 high above y 275, at x 10 and x 629) fill a gauge drawn in
    // the backdrop: one dark colour over the whole room of a bar, walls of another beside it.
    BITMAP* sky = bmp(OBJ_GAME_BACKGROUND);
    for (int left : {10, 629}) {
        const int inside = getpixel(sky, left, 275);
        std::set<int> room, walls;
        for (int y = 255; y <= 275; y++) {
            for (int x = left; x < left + 5; x++)
                room.insert(getpixel(sky, x, y) == inside ? inside : -1);
            walls.insert(getpixel(sky, left - 1, y));
            walls.insert(getpixel(sky, left + 5, y));
        }
        EXPECT_EQ(room, std::set<int>{inside}) << "x " << left;
        EXPECT_EQ(walls.size(), 1u) << "x " << left;
        EXPECT_EQ(walls.count(inside), 0u) << "x " << left;
    }

    // Bombs fall from the saucers' band through the open sky: on average their pixels must
    // stand well apart from the sky's own shades there (the few fixed stars aside).
    std::map<int, int> shades;
    for (int y = 20; y < 220; y++)
        for (int x = 0; x < 640; x++)
            shades[getpixel(sky, x, y)]++;
    std::set<int> skyColours;
    for (auto [c, n] : shades)
        if (n > 640) skyColours.insert(c);
    for (int f = 0; f < OBJ_BOMB_COUNT; f++) {
        BITMAP* b = bmp(OBJ_BOMB + f);
        float sum = 0;
        int n = 0;
        for (int y = 0; y < b->h; y++)
            for (int x = 0; x < b->w; x++)
                if (int c = getpixel(b, x, y)) {
                    float nearest = 1e9f;
                    for (int s : skyColours)
                        nearest = std::min(nearest, colourDistance(c, s));
                    sum += nearest;
                    n++;
                }
        EXPECT_GT(sum / n, 40.0f) << "bomb frame " << f << " fades into the sky";
    }
}

// Large, medium and small: the heights their layouts leave.
constexpr int kMaxHeight[3] = {25, 14, 14};

TEST(Datafile, FontsCoverAsciiAndOutlineTheirFrontLayer) {
    const int backIdx[3] = {OBJ_FONT_LARGE_BACK, OBJ_FONT_MEDIUM_BACK, OBJ_FONT_SMALL_BACK};
    std::string all;
    for (int c = 32; c <= 126; c++)
        all += static_cast<char>(c);
    BITMAP* a = create_bitmap(2000, 40);
    BITMAP* b = create_bitmap(2000, 40);
    for (int s = 0; s < 3; s++) {
        SCOPED_TRACE(s);
        for (int k = -1; k <= 1; k++) {
            FONT* f = static_cast<FONT*>(gameData[backIdx[s] + k].dat);
            EXPECT_EQ(get_font_ranges(f), 1);
            EXPECT_EQ(get_font_range_begin(f, 0), 32);
            EXPECT_EQ(get_font_range_end(f, 0), 126);
            EXPECT_TRUE(is_color_font(f));
            EXPECT_LE(text_height(f), kMaxHeight[s]);
        }
        FONT* back = static_cast<FONT*>(gameData[backIdx[s]].dat);
        FONT* front = static_cast<FONT*>(gameData[backIdx[s] + 1].dat);
        for (char ch : all) {
            char str[2] = {ch, 0};
            EXPECT_EQ(text_length(back, str), text_length(front, str)) << "character " << ch;
        }
        EXPECT_EQ(text_height(back), text_height(front));
        // Back then front at one place: the back layer lies under every front pixel and
        // shows round it, so the text reads on any background.
        clear_bitmap(a);
        clear_bitmap(b);
        textout_ex(a, front, all.c_str(), 0, 0, 15, -1);
        textout_ex(b, back, all.c_str(), 0, 0, 31, -1);
        int frontPx = 0, uncovered = 0, backPx = 0;
        for (int y = 0; y < 40; y++)
            for (int x = 0; x < 2000; x++) {
                bool fp = getpixel(a, x, y) != 0, bp = getpixel(b, x, y) != 0;
                frontPx += fp;
                backPx += bp;
                uncovered += fp && !bp;
            }
        EXPECT_GT(frontPx, 500);
        EXPECT_EQ(uncovered, 0);
        EXPECT_GT(backPx, frontPx * 3 / 2);
    }
    destroy_bitmap(a);
    destroy_bitmap(b);
}

int width(FONT* f, const std::string& s) {
    return text_length(f, s.c_str());
}

TEST(Datafile, LongestTextsFitTheirSpace) {
    FONT* large = static_cast<FONT*>(gameData[OBJ_FONT_LARGE_FRONT].dat);
    FONT* medium = static_cast<FONT*>(gameData[OBJ_FONT_MEDIUM_FRONT].dat);
    FONT* small = static_cast<FONT*>(gameData[OBJ_FONT_SMALL_FRONT].dat);
    // The message box between waves is 280 wide and only it is erased.
    for (const char* s : {"Angriffswelle 30", "Attackwave 30"})
        EXPECT_LE(width(large, s), 280) << s;
    for (const char* s : {"Genauigkeitsbonus 300", "Ueberlebensbonus 1500", "Accuracybonus 300",
                          "Survivalbonus 1500"})
        EXPECT_LE(width(medium, s), 280) << s;
    for (const char* s : {"You've entered Top-Ten at position 10",
                          "Belegst du in den Top-Ten den Platz 10", "Du hast das Spiel gewonnen!"})
        EXPECT_LE(width(large, s), 640) << s;
    // 64 characters of ordinary prose in the small font fit the screen.
    EXPECT_LE(width(small, "Nobody in the city had ever seen a war, and nobody believed him."),
              640);
    for (const char* const* t : {uiTextsGerman, uiTextsEnglish}) {
        for (int row = 39; row <= 71; row++)
            EXPECT_LE(width(small, t[row]), 640) << t[row];
        for (int row = 72; row <= 87; row++)
            EXPECT_LE(20 + width(small, t[row]), 640) << t[row];
        // Menu items stay inside the 370-pixel panel the menu redraws.
        for (int d = 26; d <= 28; d++)
            EXPECT_LE(width(large, std::string(t[19]) + "-" + t[d]), 370);
        for (int row : {18, 20, 21, 25})
            EXPECT_LE(width(large, t[row]), 370) << t[row];
        for (int row : {29, 30})
            for (int v : {31, 32})
                EXPECT_LE(width(small, std::string(t[row]) + "-" + t[v]), 370);
    }
}

TEST(Datafile, WrongPasswordFailsCleanly) {
    packfile_password("wrong!");
    DATAFILE* d = load_datafile(ZARNOK_TEST_DATAFILE);
    packfile_password(nullptr);
    EXPECT_EQ(d, nullptr);
}

} // namespace
