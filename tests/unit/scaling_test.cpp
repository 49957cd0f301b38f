#include <gtest/gtest.h>

#include <allegro.h>

#include <cstdlib>
#include <cstring>

#include "frame/mouse.h"
#include "frame/objects.h"
#include "frame/picture_fit.h"
#include "frame/startup.h"
#include "render/present.h"
#include "render/scaled_copy.h"

namespace {

constexpr int UNTOUCHED = 77;

void fillNoise(BITMAP* b, unsigned seed) {
    std::srand(seed);
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++)
            b->line[y][x] = static_cast<unsigned char>(std::rand() % 76); // never UNTOUCHED
}

// For tests that present into stand-in windows: the real screen, backbuffer and the picture's
// place come back afterwards, also when an assertion ends the test early.
struct PresentStandIn {
    BITMAP* realScreen = screen;
    BITMAP* saved = create_bitmap(640, 480);
    PresentStandIn() { blit(backbuffer, saved, 0, 0, 0, 0, 640, 480); }
    ~PresentStandIn() {
        screen = realScreen;
        pictureFit = {};
        preparePresent();
        blit(saved, backbuffer, 0, 0, 0, 0, 640, 480);
        destroy_bitmap(saved);
    }
};

// Every pixel of `to` inside the scaled box (moved by ox, oy) is its source pixel; every
// other pixel is still UNTOUCHED. Returns the first wrong pixel's description, or "".
std::string checkScaled(BITMAP* from, BITMAP* to, const Box& b, int s, int ox, int oy) {
    for (int y = 0; y < to->h; y++)
        for (int x = 0; x < to->w; x++) {
            const int gx = (x - ox) / s, gy = (y - oy) / s;
            const bool in =
                x >= ox + b.x0 * s && x < ox + b.x1 * s && y >= oy + b.y0 * s && y < oy + b.y1 * s;
            const int want = in ? from->line[gy][gx] : UNTOUCHED;
            if (to->line[y][x] != want)
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + " is " +
                       std::to_string(to->line[y][x]) + ", not " + std::to_string(want);
        }
    return "";
}

const Box BOXES[] = {boxAt(0, 0, 640, 480), boxAt(0, 0, 1, 1),    boxAt(639, 479, 1, 1),
                     boxAt(17, 3, 33, 9),   boxAt(600, 0, 40, 7), boxAt(5, 470, 3, 10)};

TEST(ScaledCopy, EachPixelBecomesAnSBySBlockAndNothingElseIsWritten) {
    BITMAP* src = create_bitmap_ex(8, 640, 480);
    fillNoise(src, 19);
    for (int s : {2, 3, 4, 5}) {
        BITMAP* dst = create_bitmap_ex(8, 640 * s, 480 * s);
        for (const Box& b : BOXES) {
            clear_to_color(dst, UNTOUCHED);
            scaleBoxInto(src, dst, b, s);
            EXPECT_EQ(checkScaled(src, dst, b, s, 0, 0), "")
                << "scale " << s << " box " << b.x0 << "," << b.y0 << "-" << b.x1 << "," << b.y1;
        }
        destroy_bitmap(dst);
    }
    destroy_bitmap(src);
}

// The frame's way to the window: boxes of backbuffer land scaled at the picture's place, the
// rest of the screen (a fullscreen's borders, the window outside the boxes) is left alone.
TEST(ScaledCopy, PresentPutsScaledBoxesAtThePicturesPlace) {
    const PresentStandIn standIn;
    fillNoise(backbuffer, 7);
    const PictureFit fits[] = {{1, 0, 0}, {1, 192, 144}, {2, 0, 0}, {2, 320, 60}, {3, 0, 0}};
    for (const PictureFit& fit : fits) {
        screen = create_bitmap_ex(8, fit.x * 2 + 640 * fit.scale, fit.y * 2 + 480 * fit.scale);
        pictureFit = fit;
        ASSERT_TRUE(preparePresent());
        for (const Box& b : {BOXES[0], BOXES[2], BOXES[3], BOXES[4]}) {
            clear_to_color(screen, UNTOUCHED);
            presentBoxes(&b, 1);
            EXPECT_EQ(checkScaled(backbuffer, screen, b, fit.scale, fit.x, fit.y), "")
                << "scale " << fit.scale << " at " << fit.x << "," << fit.y << " box " << b.x0
                << "," << b.y0;
        }
        destroy_bitmap(screen);
    }
}

// A 32-bit window gets the same pixels by the palette look-up once a game pixel as by Allegro's
// own conversion of the picture widened in 8 bits; nothing outside the boxes is written.
TEST(ScaledCopy, ThirtyTwoBitWindowGetsAllegrosOwnColours) {
    const PresentStandIn standIn;
    std::srand(23);
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++)
            backbuffer->line[y][x] = static_cast<unsigned char>(std::rand() % 256);
    // The game's palette, not the black one a headless start leaves.
    PALETTE before;
    get_palette(before);
    set_palette(static_cast<RGB*>(find_datafile_object(gameData, PALETTE_NAME)->dat));
    constexpr int BORDER = 0x123456; // no colour of the palette
    const PictureFit fits[] = {{2, 0, 0}, {2, 320, 60}, {3, 0, 0}, {3, 5, 7}, {4, 0, 0}, {5, 1, 2}};
    for (const PictureFit& fit : fits) {
        const int w = fit.x * 2 + 640 * fit.scale, h = fit.y * 2 + 480 * fit.scale;
        screen = create_bitmap_ex(32, w, h);
        BITMAP* wide = create_bitmap_ex(8, 640 * fit.scale, 480 * fit.scale);
        BITMAP* want = create_bitmap_ex(32, w, h);
        pictureFit = fit;
        ASSERT_TRUE(preparePresent());
        for (const Box& b : BOXES) {
            clear_to_color(screen, BORDER);
            clear_to_color(want, BORDER);
            presentBoxes(&b, 1);
            scaleBoxInto(backbuffer, wide, b, fit.scale);
            blit(wide, want, b.x0 * fit.scale, b.y0 * fit.scale, fit.x + b.x0 * fit.scale,
                 fit.y + b.y0 * fit.scale, (b.x1 - b.x0) * fit.scale, (b.y1 - b.y0) * fit.scale);
            int wrongRows = 0, firstY = -1;
            for (int y = 0; y < h; y++)
                if (std::memcmp(screen->line[y], want->line[y], w * 4u) != 0 && wrongRows++ == 0)
                    firstY = y;
            EXPECT_EQ(wrongRows, 0)
                << "scale " << fit.scale << " at " << fit.x << "," << fit.y << " box " << b.x0
                << "," << b.y0 << "-" << b.x1 << "," << b.y1 << ", first in row " << firstY;
        }
        destroy_bitmap(want);
        destroy_bitmap(wide);
        destroy_bitmap(screen);
    }
    set_palette(before);
}

TEST(PictureFit, ScalesChosenForDesktopsAndScreens) {
    struct Case {
        int w, h, window, largest;
    };
    const Case cases[] = {
        {640, 480, 1, 1},   {1024, 768, 1, 1},  {1280, 1024, 1, 2}, {1280, 1040, 2, 2},
        {1920, 1080, 2, 2}, {1920, 1200, 2, 2}, {2560, 1440, 2, 3}, {3840, 2160, 4, 4},
        {1279, 2000, 1, 1}, {320, 200, 1, 1},   {9999, 9999, 8, 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(defaultWindowScale(c.w, c.h), c.window) << c.w << "x" << c.h;
        EXPECT_EQ(largestScaleWithin(c.w, c.h), c.largest) << c.w << "x" << c.h;
    }
    // A scale asked for is kept while the desktop can show it, else brought down to what fits.
    struct Asked {
        int asked, w, h, s;
    };
    for (const Asked& a : {Asked{0, 1920, 1080, 2}, Asked{1, 1920, 1080, 1},
                           Asked{2, 1920, 1080, 2}, Asked{3, 1920, 1080, 2},
                           Asked{8, 1920, 1080, 2}, Asked{3, 2560, 1600, 3}, Asked{2, 1024, 768, 1},
                           Asked{4, 3840, 2160, 4}, Asked{5, 3840, 2160, 4}, Asked{3, 640, 480, 1}})
        EXPECT_EQ(windowScaleFor(a.asked, a.w, a.h), a.s) << a.asked << " on " << a.w << "x" << a.h;
    struct Centre {
        int w, h, s, x, y;
    };
    for (const Centre& c :
         {Centre{1920, 1080, 2, 320, 60}, Centre{1024, 768, 1, 192, 144}, Centre{640, 480, 1, 0, 0},
          Centre{3840, 2160, 4, 640, 120}, Centre{1280, 960, 2, 0, 0}}) {
        const PictureFit f = centredFit(c.w, c.h, c.s);
        EXPECT_EQ(f.scale, c.s);
        EXPECT_EQ(f.x, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(f.y, c.y) << c.w << "x" << c.h;
    }
}

// The game reads and feeds the pointer in game coordinates whatever the window's pixels.
TEST(GameMouse, WindowPixelsMapToGamePixelsAtEveryScale) {
    const int savedX = mouse_x, savedY = mouse_y;
    const PictureFit fits[] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {2, 320, 60}, {4, 640, 120}};
    for (const PictureFit& fit : fits) {
        pictureFit = fit;
        for (int gx : {0, 25, 319, 614, 639}) {
            const int gy = gx * 3 / 4;
            setGameMouseVariables(gx, gy);
            EXPECT_EQ(mouse_x, fit.x + gx * fit.scale);
            EXPECT_EQ(gameMouseX(), gx) << "scale " << fit.scale;
            EXPECT_EQ(gameMouseY(), gy) << "scale " << fit.scale;
            // Every window pixel of a game pixel's block is that game pixel.
            mouse_x = mouse_x + fit.scale - 1;
            mouse_y = mouse_y + fit.scale - 1;
            EXPECT_EQ(gameMouseX(), gx) << "scale " << fit.scale;
            EXPECT_EQ(gameMouseY(), gy) << "scale " << fit.scale;
            EXPECT_TRUE(mouseInside(gx, gy, gx, gy));
            EXPECT_FALSE(mouseInside(gx + 1, gy, gx + 1, gy + 1));
        }
        // Left of and above a centred picture lies outside the game.
        mouse_x = fit.x - 1;
        mouse_y = fit.y - 1;
        EXPECT_EQ(gameMouseX(), -1) << "scale " << fit.scale;
        EXPECT_EQ(gameMouseY(), -1) << "scale " << fit.scale;
    }
    pictureFit = {};
    mouse_x = savedX;
    mouse_y = savedY;
}

// Allegro draws the menus' pointer at the window's scale; the renderer draws the crosshair into
// the game picture at game size.
TEST(GameMouse, PointerSpriteIsScaledForAllegroAndPlainForTheRenderer) {
    BITMAP* savedSprite = mouse_sprite;
    const int savedFocus = mouse_x_focus;
    BITMAP* plain = FRAME_BITMAP(OBJ_POINTER);
    for (int s : {1, 2, 3, 2}) {
        pictureFit = {s, 0, 0};
        useGamePointer(plain, 20);
        // At scale 1 the renderer takes Allegro's own sprite, which the tests set directly.
        if (s > 1) {
            EXPECT_EQ(gamePointerSprite(), plain);
            EXPECT_EQ(gamePointerFocus(), 20);
        }
        EXPECT_EQ(windowPointerFocus(), 20 * s);
        BITMAP* shown = windowPointerSprite();
        ASSERT_EQ(shown->w, plain->w * s);
        ASSERT_EQ(shown->h, plain->h * s);
        int wrong = 0;
        for (int y = 0; y < shown->h; y++)
            for (int x = 0; x < shown->w; x++)
                wrong += shown->line[y][x] != plain->line[y / s][x / s];
        EXPECT_EQ(wrong, 0) << "scale " << s;
    }
    pictureFit = {};
    mouse_sprite = savedSprite;
    mouse_x_focus = mouse_y_focus = savedFocus;
}

} // namespace
