// The renderer's turned picture against Allegro's pivot_sprite, pixel for pixel: the barrel and
// small pictures with holes, at every 1/16 of a binary degree round the full turn and at
// pseudo-random 16.16 angles of any size and sign, placed inside a small target, hanging over
// each edge and corner or mostly off it, and inside a narrowed clipping rectangle.
// A picture too tall for the eight-at-a-time row drawer checks the one-by-one one.
#include <gtest/gtest.h>

#include <allegro.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "frame/objects.h"
#include "frame/resources.h"
#include "render/turned_sprite.h"
#include "render_support.h"

using namespace rendertest;

namespace {

constexpr int W = 96, H = 72;

struct Place {
    const char* name;
    int x, y;                           // where the pivot goes
    int cl = 0, ct = 0, cr = W, cb = H; // the clipping rectangle, right and bottom exclusive
    bool clipping = true;
};

// The barrel reaches 37 pixels from its pivot, the small pictures less, so each of these puts
// part of every picture past an edge at some angles; "mostly off" only a tip.
const std::vector<Place> PLACES = {
    {"middle", 48, 36},
    {"left edge", 2, 30},
    {"right edge", W - 3, 40},
    {"top edge", 50, 1},
    {"bottom edge", 45, H - 2},
    {"top left", 0, 0},
    {"top right", W - 1, 0},
    {"bottom left", 1, H - 1},
    {"bottom right", W - 2, H - 1},
    {"mostly off left", -30, 36},
    {"mostly off right", W + 30, 20},
    {"mostly off top", 40, -33},
    {"mostly off bottom", 60, H + 33},
    {"narrow clip, middle", 45, 35, 20, 15, 71, 56},
    {"narrow clip, its top left", 20, 15, 20, 15, 71, 56},
    {"narrow clip, its bottom right", 70, 55, 20, 15, 71, 56},
    {"narrow clip, outside it", 10, 8, 20, 15, 71, 56},
    {"clipping off", 48, 36, 0, 0, W, H, false}, // goes to Allegro
};

std::vector<fixed> angles() {
    std::vector<fixed> all;
    for (fixed a = 0; a <= 0x1000000; a += 0x1000)
        all.push_back(a);
    for (fixed a : {1, -1, 0x400000, -0x400000, 0x800000, 0xc00000, 0x1400000, 0x10000000,
                    -0x10000000, 0x7fffffff, INT_MIN, 0x123456, -0x2abcdef})
        all.push_back(a);
    uint32_t state = 2024;
    for (int i = 0; i < 600; i++) {
        state = state * 1664525u + 1013904223u;
        all.push_back(static_cast<fixed>(state));
    }
    return all;
}

struct Picture {
    const char* name;
    BITMAP* pic;
    int cx, cy;
};

// Two targets holding the same noise; the case's region of both is put back before each draw.
struct Targets {
    BITMAP* noise = noiseBitmap(W, H, 91, 0);
    BITMAP* expected = create_bitmap_ex(8, W, H);
    BITMAP* actual = create_bitmap_ex(8, W, H);
    ~Targets() {
        destroy_bitmap(noise);
        destroy_bitmap(expected);
        destroy_bitmap(actual);
    }
    void prepare(const Place& p) {
        for (BITMAP* b : {expected, actual}) {
            set_clip_state(b, TRUE);
            set_clip_rect(b, 0, 0, W - 1, H - 1);
            blit(noise, b, 0, 0, 0, 0, W, H);
            set_clip_rect(b, p.cl, p.ct, p.cr - 1, p.cb - 1);
            set_clip_state(b, p.clipping);
        }
    }
    bool changed() const {
        for (int y = 0; y < H; y++)
            if (std::memcmp(expected->line[y], noise->line[y], W) != 0) return true;
        return false;
    }
    bool same() const {
        for (int y = 0; y < H; y++)
            if (std::memcmp(actual->line[y], expected->line[y], W) != 0) return false;
        return true;
    }
};

TEST(TurnedSpriteTest, DrawsWhatPivotSpriteDrawsAtEveryAngleAndPlace) {
    BITMAP* holes = noiseBitmap(7, 5, 13, 30);
    BITMAP* line = noiseBitmap(23, 1, 17, 20);
    BITMAP* post = noiseBitmap(2, 9, 19, 25);
    // Too tall for offsets into it to fit 16 bits: drawn by the one-by-one walk.
    BITMAP* strip = noiseBitmap(3, 22000, 29, 10);
    const Picture pictures[] = {{"barrel", FRAME_BITMAP(OBJ_BARREL), 0, 3},
                                {"7x5 with holes", holes, 3, 2},
                                {"23x1 line", line, 0, 0},
                                {"2x9 post, pivot outside it", post, -4, 11},
                                {"3x22000 strip", strip, 1, 11000}};
    Targets t;
    const std::vector<fixed> all = angles();
    std::vector<int> drawnAt(PLACES.size(), 0); // cases per place that changed a pixel
    for (const Picture& pic : pictures)
        for (size_t i = 0; i < PLACES.size(); i++) {
            const Place& p = PLACES[i];
            // Clipping off lets Allegro write outside the target, so only whole pictures there.
            if (!p.clipping && std::max(pic.pic->w, pic.pic->h) > 20) continue;
            for (fixed angle : all) {
                t.prepare(p);
                pivot_sprite(t.expected, pic.pic, p.x, p.y, pic.cx, pic.cy, angle);
                drawTurned(t.actual, pic.pic, p.x, p.y, pic.cx, pic.cy, angle);
                if (!t.same())
                    FAIL() << pic.name << " at " << p.name << ", angle 0x" << std::hex << angle
                           << std::dec << ": " << compareBitmaps(t.actual, t.expected);
                drawnAt[i] += t.changed();
            }
        }
    // Every place must really draw, or its cases would compare two untouched targets.
    for (size_t i = 0; i < PLACES.size(); i++)
        EXPECT_GT(drawnAt[i], 0) << PLACES[i].name;
    destroy_bitmap(holes);
    destroy_bitmap(line);
    destroy_bitmap(post);
    destroy_bitmap(strip);
}

// Pictures of many sizes turned about points inside and outside them: the rows whose ends
// Allegro moves in because rounding would read outside the picture, at the left and right
// and across and down, turn up among these. Each picture is part of a larger bitmap, as a
// sub-bitmap, so its rows lie further apart than its width.
TEST(TurnedSpriteTest, DrawsWhatPivotSpriteDrawsForManySizesAndPivots) {
    constexpr int SIZE = 200;
    BITMAP* noise = noiseBitmap(SIZE, SIZE, 3, 0);
    BITMAP* expected = create_bitmap_ex(8, SIZE, SIZE);
    BITMAP* actual = create_bitmap_ex(8, SIZE, SIZE);
    struct Case {
        int w, h, cx, cy;
        fixed angle;
    };
    // Found by a search: the first rows that rounding would have read below or above the
    // picture, the rest from the same generator.
    std::vector<Case> cases = {{29, 36, 16, 37, static_cast<fixed>(0xb5d3481eu)},
                               {34, 29, 27, 44, 0x3e6e88b},
                               {24, 11, 13, 10, static_cast<fixed>(0xfce0f029u)},
                               {13, 20, 38, 27, 0x33646a8e},
                               {39, 30, -2, 21, static_cast<fixed>(0xf4db4908u)}};
    uint32_t state = 7;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state;
    };
    for (int i = 0; i < 20000; i++) {
        Case c;
        c.w = 1 + static_cast<int>(next() % 40), c.h = 1 + static_cast<int>(next() % 40);
        c.angle = static_cast<fixed>(next());
        c.cx = static_cast<int>(next() % 50) - 5, c.cy = static_cast<int>(next() % 50) - 5;
        cases.push_back(c);
    }
    unsigned seed = 0;
    for (const Case& c : cases) {
        // The picture is the middle of a larger one framed in colour 255, so that a pixel read
        // from just outside it shows.
        BITMAP* noisy = noiseBitmap(c.w, c.h, ++seed, 15);
        BITMAP* framed = create_bitmap_ex(8, c.w + 4, c.h + 4);
        clear_to_color(framed, 255);
        blit(noisy, framed, 0, 0, 2, 2, c.w, c.h);
        BITMAP* pic = create_sub_bitmap(framed, 2, 2, c.w, c.h);
        blit(noise, expected, 0, 0, 0, 0, SIZE, SIZE);
        blit(noise, actual, 0, 0, 0, 0, SIZE, SIZE);
        pivot_sprite(expected, pic, 100, 100, c.cx, c.cy, c.angle);
        drawTurned(actual, pic, 100, 100, c.cx, c.cy, c.angle);
        destroy_bitmap(pic);
        destroy_bitmap(framed);
        destroy_bitmap(noisy);
        for (int y = 0; y < SIZE; y++)
            if (std::memcmp(actual->line[y], expected->line[y], SIZE) != 0)
                FAIL() << c.w << "x" << c.h << " about (" << c.cx << ", " << c.cy << "), angle 0x"
                       << std::hex << c.angle << std::dec << ": "
                       << compareBitmaps(actual, expected);
    }
    destroy_bitmap(noise);
    destroy_bitmap(expected);
    destroy_bitmap(actual);
}

// Targets that are not 8-bit memory bitmaps take Allegro's own routine.
TEST(TurnedSpriteTest, OtherTargetsGetAllegrosPixels) {
    BITMAP* pic = noiseBitmap(9, 4, 23, 30);
    for (int depth : {16, 32}) {
        BITMAP* expected = create_bitmap_ex(depth, W, H);
        BITMAP* actual = create_bitmap_ex(depth, W, H);
        for (fixed angle : {0, 0x123456, 0x900000, -0x345678}) {
            clear_to_color(expected, makecol_depth(depth, 10, 200, 30));
            clear_to_color(actual, makecol_depth(depth, 10, 200, 30));
            pivot_sprite(expected, pic, 40, 30, 4, 2, angle);
            drawTurned(actual, pic, 40, 30, 4, 2, angle);
            for (int y = 0; y < H; y++)
                ASSERT_EQ(std::memcmp(actual->line[y], expected->line[y],
                                      static_cast<size_t>(W * ((depth + 7) / 8))),
                          0)
                    << depth << "-bit target, angle 0x" << std::hex << angle << std::dec << ", row "
                    << y;
        }
        destroy_bitmap(expected);
        destroy_bitmap(actual);
    }
    destroy_bitmap(pic);
}

} // namespace
