// The renderer's own row copies against Allegro's blit, masked_blit, draw_sprite, the 8-bit
// draw_character and rectfill on noise pictures: every row width from 1 to 70 and some wide
// ones, each placed inside the target and cut off at each edge and corner, and inside a
// narrowed clipping rectangle.
#include <gtest/gtest.h>

#include <allegro.h>
#include <allegro/internal/aintern.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "render/fast_draw.h"
#include "render_support.h"

using namespace rendertest;

namespace {

constexpr int W = 640, H = 480;

struct Place {
    const char* name;
    int x, y; // where the rectangle goes, for a w x h rectangle
};

// Inside, and hanging over each edge and corner by part of its size (or all of it and more).
std::vector<Place> placesFor(int w, int h) {
    return {{"inside", 100, 50},
            {"left", -w / 2 - 1, 60},
            {"right", W - w / 2, 70},
            {"top", 200, -h / 2 - 1},
            {"bottom", 210, H - h / 2},
            {"top-left", -w + 1, -h + 1},
            {"bottom-right", W - 1, H - 1},
            {"beyond left", -w - 3, 10},
            {"beyond bottom", 5, H + 2}};
}

std::vector<int> widths() {
    std::vector<int> all;
    for (int w = 1; w <= 70; w++)
        all.push_back(w);
    for (int w : {97, 110, 255, 256, 300, 640})
        all.push_back(w);
    return all;
}

// "" when equal; the row compare first, since the tables make thousands of comparisons.
std::string differences(BITMAP* actual, BITMAP* expected) {
    for (int y = 0; y < H; y++)
        if (std::memcmp(actual->line[y], expected->line[y], W) != 0)
            return compareBitmaps(actual, expected);
    return "";
}

// Two targets with the same noise: one for Allegro, one for the copy under test.
struct Targets {
    BITMAP* noise = noiseBitmap(W, H, 77, 0);
    BITMAP* expected = create_bitmap_ex(8, W, H);
    BITMAP* actual = create_bitmap_ex(8, W, H);
    Targets() { reset(); }
    ~Targets() {
        destroy_bitmap(noise);
        destroy_bitmap(expected);
        destroy_bitmap(actual);
    }
    void reset() {
        blit(noise, expected, 0, 0, 0, 0, W, H);
        blit(noise, actual, 0, 0, 0, 0, W, H);
    }
    void clipBoth(int x0, int y0, int x1, int y1) {
        set_clip_rect(expected, x0, y0, x1, y1);
        set_clip_rect(actual, x0, y0, x1, y1);
    }
};

TEST(FastDrawTest, CopyAreaMatchesBlitForEveryWidthAndEdge) {
    Targets t;
    BITMAP* source = noiseBitmap(W, H, 5, 10);
    for (int w : widths())
        for (int h : {1, 3, 13}) {
            for (const Place& p : placesFor(w, h)) {
                blit(source, t.expected, p.x, p.y, p.x, p.y, w, h);
                copyArea(source, t.actual, p.x, p.y, w, h);
                ASSERT_EQ(differences(t.actual, t.expected), "") << w << "x" << h << " " << p.name;
            }
            t.reset();
        }
    destroy_bitmap(source);
}

// A source smaller than the target: the copy stops at the source's edges too.
TEST(FastDrawTest, CopyAreaFromASmallerPictureStopsAtItsEdges) {
    Targets t;
    BITMAP* source = noiseBitmap(300, 200, 12, 10);
    for (int w : {5, 20, 48, 97, 300})
        for (const Place& p :
             {Place{"inside", 10, 10}, Place{"past right", 280, 20}, Place{"past bottom", 30, 190},
              Place{"past corner", 299, 199}, Place{"before", -3, -4}})
            for (int h : {1, 13}) {
                blit(source, t.expected, p.x, p.y, p.x, p.y, w, h);
                copyArea(source, t.actual, p.x, p.y, w, h);
                ASSERT_EQ(differences(t.actual, t.expected), "") << w << "x" << h << " " << p.name;
            }
    destroy_bitmap(source);
}

TEST(FastDrawTest, CopyMaskedMatchesMaskedBlitForEveryWidthAndEdge) {
    Targets t;
    for (int w : widths())
        for (int h : {1, 2, 9}) {
            // Every fourth pixel transparent, so that rows mix both kinds at all offsets.
            BITMAP* pic = noiseBitmap(w, h, static_cast<unsigned>(w * 31 + h), 25);
            for (const Place& p : placesFor(w, h)) {
                masked_blit(pic, t.expected, 0, 0, p.x, p.y, w, h);
                copyMasked(pic, t.actual, 0, 0, p.x, p.y, w, h);
                ASSERT_EQ(differences(t.actual, t.expected), "") << w << "x" << h << " " << p.name;
                draw_sprite(t.expected, pic, p.y, p.x); // again, elsewhere, as a sprite
                drawMasked(t.actual, pic, p.y, p.x);
                ASSERT_EQ(differences(t.actual, t.expected), "")
                    << w << "x" << h << " " << p.name << " as a sprite";
            }
            destroy_bitmap(pic);
            t.reset();
        }
}

// Parts of a larger picture, as the display's kept texts are pasted, including parts that
// reach past the picture, which masked_blit cuts off.
TEST(FastDrawTest, CopyMaskedOfAPartMatchesMaskedBlit) {
    Targets t;
    BITMAP* pic = noiseBitmap(120, 40, 9, 40);
    struct Part {
        int sx, sy, w, h;
    };
    for (Part part :
         {Part{0, 0, 120, 40}, Part{7, 3, 20, 11}, Part{33, 0, 64, 40}, Part{100, 30, 30, 20},
          Part{-5, -2, 17, 9}, Part{119, 39, 5, 5}, Part{120, 0, 4, 4}})
        for (const Place& p : placesFor(part.w, part.h)) {
            masked_blit(pic, t.expected, part.sx, part.sy, p.x, p.y, part.w, part.h);
            copyMasked(pic, t.actual, part.sx, part.sy, p.x, p.y, part.w, part.h);
            ASSERT_EQ(differences(t.actual, t.expected), "")
                << "part at " << part.sx << "," << part.sy << " " << part.w << "x" << part.h << " "
                << p.name;
        }
    destroy_bitmap(pic);
}

// A clipping rectangle inside the picture cuts both kinds of copy exactly where Allegro does.
TEST(FastDrawTest, CopiesKeepToANarrowedClippingRectangle) {
    Targets t;
    t.clipBoth(50, 40, 300, 200);
    BITMAP* source = noiseBitmap(W, H, 6, 10);
    BITMAP* pic = noiseBitmap(48, 48, 8, 30);
    for (int x : {20, 30, 49, 50, 51, 100, 253, 280, 300, 301})
        for (int y : {0, 20, 39, 40, 41, 120, 153, 180, 200, 201}) {
            blit(source, t.expected, x, y, x, y, 33, 21);
            copyArea(source, t.actual, x, y, 33, 21);
            masked_blit(pic, t.expected, 0, 0, x + 5, y + 3, 48, 48);
            copyMasked(pic, t.actual, 0, 0, x + 5, y + 3, 48, 48);
            ASSERT_EQ(differences(t.actual, t.expected), "") << x << "," << y;
        }
    t.clipBoth(0, 0, W - 1, H - 1);
    destroy_bitmap(pic);
    destroy_bitmap(source);
}

// A glyph painted in one colour where it is not 0, as Allegro's 8-bit draw_character does it
// with no background: every width, each edge and corner, and a narrowed clipping rectangle.
TEST(FastDrawTest, PaintGlyphMatchesDrawCharacter) {
    Targets t;
    auto both = [&](BITMAP* glyph, int x, int y, int colour) {
        t.expected->vtable->draw_character(t.expected, glyph, x, y, colour, -1);
        paintGlyph(glyph, t.actual, x, y, colour);
    };
    for (int w : widths())
        for (int h : {1, 2, 11}) {
            BITMAP* glyph = noiseBitmap(w, h, static_cast<unsigned>(w * 17 + h), 40);
            for (const Place& p : placesFor(w, h)) {
                both(glyph, p.x, p.y, 200 + w % 50);
                ASSERT_EQ(differences(t.actual, t.expected), "") << w << "x" << h << " " << p.name;
            }
            destroy_bitmap(glyph);
            t.reset();
        }
    t.clipBoth(50, 40, 300, 200);
    BITMAP* glyph = noiseBitmap(23, 19, 4, 50);
    for (int x : {20, 30, 49, 50, 51, 280, 290, 300, 301})
        for (int y : {20, 30, 39, 40, 41, 185, 190, 200, 201}) {
            both(glyph, x, y, 7);
            ASSERT_EQ(differences(t.actual, t.expected), "") << "clipped, at " << x << "," << y;
        }
    t.clipBoth(0, 0, W - 1, H - 1);
    destroy_bitmap(glyph);
}

TEST(FastDrawTest, FillAreaMatchesRectfill) {
    Targets t;
    struct Fill {
        int x0, y0, x1, y1;
    };
    // Widths from one pixel to a whole row, each way of doing a row among them.
    const Fill fills[] = {{10, 20, 14, 120},    {14, 120, 10, 20},    {300, 7, 300, 7},
                          {-5, -6, 3, 4},       {630, 470, 700, 500}, {-20, 10, -1, 30},
                          {100, 479, 105, 480}, {0, 0, W - 1, H - 1}, {7, 9, 9, 11},
                          {20, 30, 59, 40},     {60, 50, 159, 52},    {200, 60, 499, 61}};
    for (bool narrowed : {false, true}) {
        if (narrowed) t.clipBoth(50, 40, 300, 200);
        for (const Fill& f : fills)
            for (Fill g : {f, Fill{f.x0 + 45, f.y0 + 35, f.x1 + 45, f.y1 + 35}}) {
                t.reset(); // a fill must not hide behind the same fill before it
                rectfill(t.expected, g.x0, g.y0, g.x1, g.y1, 96);
                fillArea(t.actual, g.x0, g.y0, g.x1, g.y1, 96);
                ASSERT_EQ(differences(t.actual, t.expected), "")
                    << g.x0 << "," << g.y0 << " to " << g.x1 << "," << g.y1
                    << (narrowed ? " clipped" : "");
            }
    }
    t.clipBoth(0, 0, W - 1, H - 1);
}

} // namespace
