// The star pixels go straight to a bitmap's rows only inside its clipping rectangle (and the
// source's, when restoring); anywhere else, and on any bitmap that is not a plain 8-bit memory
// one, they must give what Allegro's clipped pixel calls give.
#include <gtest/gtest.h>

#include <allegro.h>

#include <array>

#include "game/world.h"
#include "render/stars.h"
#include "render_support.h"

using namespace rendertest;

namespace {

struct Clip {
    int x0, y0, x1, y1; // inclusive, as set_clip_rect takes them
};

// Stars on, just inside and just outside every edge of the clipping rectangles below.
constexpr std::array<std::array<int, 2>, 14> SPOTS = {{{150, 120},
                                                       {100, 120},
                                                       {99, 120},
                                                       {200, 120},
                                                       {201, 120},
                                                       {150, 80},
                                                       {150, 79},
                                                       {150, 160},
                                                       {150, 161},
                                                       {0, 0},
                                                       {639, 479},
                                                       {120, 100},
                                                       {180, 150},
                                                       {181, 151}}};

void placeStars(float shift) {
    for (int i = 0; i < STAR_COUNT; i++) {
        const auto& p = SPOTS[i % SPOTS.size()];
        stars[i].x = static_cast<float>(p[0]) + shift;
        stars[i].y = static_cast<float>(p[1]);
        stars[i].drawnX = static_cast<float>(p[0]);
        stars[i].drawnY = static_cast<float>(p[1]);
        stars[i].colour = 100 + i % 50;
    }
}

TEST(StarsTest, PixelsKeepToBothClippingRectangles) {
    const Clip clips[] = {{0, 0, 639, 479}, {100, 80, 200, 160}, {120, 100, 180, 150}};
    BITMAP* noise = noiseBitmap(640, 480, 3, 0);
    BITMAP* source = noiseBitmap(640, 480, 4, 0);
    BITMAP* expected = create_bitmap_ex(8, 640, 480);
    BITMAP* actual = create_bitmap_ex(8, 640, 480);
    for (const Clip& into : clips)
        for (const Clip& from : clips) {
            placeStars(0.5f);
            blit(noise, expected, 0, 0, 0, 0, 640, 480);
            blit(noise, actual, 0, 0, 0, 0, 640, 480);
            set_clip_rect(expected, into.x0, into.y0, into.x1, into.y1);
            set_clip_rect(actual, into.x0, into.y0, into.x1, into.y1);
            set_clip_rect(source, from.x0, from.y0, from.x1, from.y1);
            for (const Star& s : stars)
                putpixel(expected, static_cast<int>(s.drawnX), static_cast<int>(s.drawnY),
                         getpixel(source, static_cast<int>(s.drawnX), static_cast<int>(s.drawnY)));
            eraseStars(actual, source);
            ASSERT_EQ(compareBitmaps(actual, expected), "")
                << "restoring into " << into.x0 << "," << into.y0 << " from " << from.x0 << ","
                << from.y0;

            // Moved a pixel, then plotted.
            placeStars(1.0f);
            for (const Star& s : stars)
                putpixel(expected, static_cast<int>(s.x), static_cast<int>(s.y), s.colour);
            drawStars(actual);
            ASSERT_EQ(compareBitmaps(actual, expected), "")
                << "plotting into " << into.x0 << "," << into.y0 << " from " << from.x0 << ","
                << from.y0;
        }
    destroy_bitmap(actual);
    destroy_bitmap(expected);
    destroy_bitmap(source);
    destroy_bitmap(noise);
}

} // namespace
