// portablePivotSprite draws Allegro's pivot_sprite pixels with arithmetic that is the same on
// every machine. Where Allegro's own fixmul is the 64-bit one (every machine but 32-bit x86) the
// two must agree pixel for pixel, at every angle, place and clipping rectangle; on 32-bit x86
// Allegro's library rounds its products through doubles instead and so draws a pixel here and
// there differently, which is why the game does not use it there or anywhere. The golden barrels
// hold the game's own pixels on every build.
#include <gtest/gtest.h>

#include <allegro.h>

#include <cstdio>
#include <random>
#include <string>

#include "frame/objects.h"
#include "frame/resources.h"
#include "game/world.h"
#include "golden_support.h"
#include "render/cannon_draw.h"
#include "render/portable_pivot.h"
#include "render_support.h"

using rendertest::compareBitmaps;
using rendertest::noiseBitmap;

namespace {

struct Place {
    const char* name;
    int x, y;
    int cl, ct, cr, cb; // clipping rectangle (cr, cb exclusive)
};
constexpr Place PLACES[] = {
    {"middle", 70, 50, 0, 0, 140, 100},
    {"over the left edge", 2, 50, 0, 0, 140, 100},
    {"over the bottom right corner", 137, 98, 0, 0, 140, 100},
    {"clipped inside", 70, 50, 60, 44, 81, 57},
    {"far outside", 400, -300, 0, 0, 140, 100},
};

// pic turned by `angle` about (cx, cy) at `p`, by Allegro and by portablePivotSprite, each onto
// the same noise; "" when every pixel agrees.
std::string compare(BITMAP* pic, int cx, int cy, fixed angle, const Place& p) {
    static BITMAP* const noise = noiseBitmap(140, 100, 5, 0);
    static BITMAP* const byAllegro = create_bitmap(140, 100);
    static BITMAP* const ours = create_bitmap(140, 100);
    blit(noise, byAllegro, 0, 0, 0, 0, 140, 100);
    blit(noise, ours, 0, 0, 0, 0, 140, 100);
    set_clip_rect(byAllegro, p.cl, p.ct, p.cr - 1, p.cb - 1);
    set_clip_rect(ours, p.cl, p.ct, p.cr - 1, p.cb - 1);
    pivot_sprite(byAllegro, pic, p.x, p.y, cx, cy, angle);
    portablePivotSprite(ours, pic, p.x, p.y, cx, cy, angle);
    set_clip_rect(byAllegro, 0, 0, 139, 99);
    set_clip_rect(ours, 0, 0, 139, 99);
    std::string d = compareBitmaps(ours, byAllegro);
    if (d.empty()) return d;
    char where[96];
    std::snprintf(where, sizeof where, " (%s, angle %#x)", p.name, static_cast<unsigned>(angle));
    return d + where;
}

bool allegroMultipliesIn64Bits() {
#ifdef ALLEGRO_I386
    return false;
#else
    return true;
#endif
}

TEST(PortablePivot, DrawsWhatPivotSpriteDrawsAtEveryAngleAndPlace) {
    if (!allegroMultipliesIn64Bits())
        GTEST_SKIP() << "Allegro's fixmul rounds through doubles on 32-bit x86; the golden "
                        "barrels hold this build's pixels to the others'";
    BITMAP* barrel = FRAME_BITMAP(OBJ_BARREL);
    int failures = 0;
    // A quarter turn beyond the whole turn either way, in odd steps of about 0.56 of a binary
    // degree, so that every fraction bit takes part.
    for (fixed angle = -0x1400000; angle <= 0x1400000 && failures < 5; angle += 0x9001)
        for (const Place& p : PLACES) {
            const std::string d = compare(barrel, 0, 3, angle, p);
            if (!d.empty() && ++failures <= 5) ADD_FAILURE() << "barrel: " << d;
        }
}

TEST(PortablePivot, DrawsWhatPivotSpriteDrawsForManySizesAndPivots) {
    if (!allegroMultipliesIn64Bits())
        GTEST_SKIP() << "Allegro's fixmul rounds through doubles on 32-bit x86";
    std::mt19937 rng(29);
    int failures = 0;
    for (int k = 0; k < 400 && failures < 5; k++) {
        const int w = 1 + static_cast<int>(rng() % 40), h = 1 + static_cast<int>(rng() % 40);
        BITMAP* pic = noiseBitmap(w, h, static_cast<unsigned>(k), 20);
        const int cx = static_cast<int>(rng() % (w + 10)) - 5;
        const int cy = static_cast<int>(rng() % (h + 10)) - 5;
        const fixed angle = static_cast<fixed>(rng());
        for (const Place& p : PLACES) {
            const std::string d = compare(pic, cx, cy, angle, p);
            if (!d.empty() && ++failures <= 5)
                ADD_FAILURE() << w << "x" << h << " about (" << cx << ", " << cy << "): " << d;
        }
        destroy_bitmap(pic);
    }
}

// The case 32-bit x86 showed first: in RenderPlayTest's step 17 the left barrel at 25.5 degrees
// had one pixel, (43, 289), that Debian's i386 Allegro drew in another colour than amd64's. The
// game's barrels at that aim (and the right one's mirror) must be the golden pixels everywhere.
TEST(PortablePivot, BarrelsAt25AndAHalfDegreesHaveTheSamePixelsOnEveryMachine) {
    const Cannon savedLeft = leftCannon, savedRight = rightCannon;
    leftCannon.alive = rightCannon.alive = true;
    leftCannon.x = 25, rightCannon.x = 614;
    leftCannon.y = rightCannon.y = 295;
    leftCannon.deg = rightCannon.deg = 25.5f;
    clear_to_color(backbuffer, 7);
    drawBarrel(Side::Left);
    drawBarrel(Side::Right);
    leftCannon = savedLeft;
    rightCannon = savedRight;
    const std::string difference = golden::compareWithGolden("barrels_25_5", backbuffer);
    EXPECT_TRUE(difference.empty()) << difference;
}

} // namespace
