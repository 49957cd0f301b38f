// An ordinary frame erases what the last one drew and draws everything again, or leaves a world
// that did not change as it is. The faults that can hide there are pieces next to a change: a
// sprite that lies under or over one that moved, a chain of sprites each over the next, a star
// or a cannon under a sprite, a text of the display crossed by one. Here the pieces crowd three
// spots, one thing changes per frame, and every frame must equal the same world composed from
// scratch.
#include <gtest/gtest.h>

#include <allegro.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "frame/objects.h"
#include "frame/startup.h"
#include "frame/texts.h"
#include "game/cannons.h"
#include "game/world.h"
#include "render/cannon_draw.h"
#include "render/render.h"
#include "render_support.h"

using namespace rendertest;

namespace {

// Places where pieces pile up: open sky with stars, over the left cannon and its heat bar,
// across the score and the hit ratio at the top.
struct Spot {
    int x, y;
};
constexpr Spot SPOTS[] = {{300, 150}, {40, 265}, {560, 20}};

// The frames used, each replaced by noise with holes, so that any piece drawn in the wrong
// order or left stale shows.
constexpr int FRAMES[] = {OBJ_SAUCER_BIG, OBJ_SAUCER_SMALL,  OBJ_SHELL,
                          OBJ_EXPLOSION,  OBJ_EXPLOSION + 1, OBJ_DEBRIS_MEDIUM};

class Crowd {
  public:
    explicit Crowd(unsigned seed) : rng_(seed) {
        for (int i = 0; i < 6; i++)
            place(enemies[i], i);
        for (int i = 0; i < 12; i++)
            place(shots[i], i);
        for (int i = 0; i < 12; i++) {
            Animation& a = anims[i];
            a.active = true;
            a.frame = frame();
            Spot s = SPOTS[i % 3];
            animX[i] = s.x + below(31) - 15;
            animY[i] = s.y + below(21) - 10;
        }
        // Stars under the crowd in the sky.
        for (int i = 0; i < 10; i++)
            stars[i].x = 290.0f + static_cast<float>(i * 2), stars[i].y = 150.0f;
    }

    // One change, of a kind picked at random.
    void changeOne() {
        switch (below(9)) {
        case 0:
            nudge(enemies[below(6)]);
            break;
        case 1:
            nudge(shots[below(12)]);
            break;
        case 2: {
            int i = below(12);
            animX[i] += below(5) - 2;
            animY[i] += below(5) - 2;
            break;
        }
        case 3: { // a picture changes in place, or a record leaves or rejoins its pool
            int i = below(12);
            if (below(3) == 0)
                anims[i].active = !anims[i].active;
            else
                anims[i].frame = frame();
            break;
        }
        case 4:
            leftCannon.deg = static_cast<float>(below(91));
            break;
        case 5:
            leftCannon.heat = static_cast<float>(below(21));
            break;
        case 6:
            shownScore = below(1000000);
            break;
        case 7:
            accuracy = static_cast<float>(below(101)) / 100.0f;
            break;
        case 8:
            stars[below(10)].x -= 0.6f;
            break;
        }
    }

  private:
    int below(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
    int frame() { return FRAMES[below(6)]; }

    template <class Record> void place(Record& r, int i) {
        Spot s = SPOTS[i % 3];
        r.active = true;
        r.anim.frame = frame();
        r.x = static_cast<float>(s.x + below(31) - 15) + 0.5f;
        r.y = static_cast<float>(s.y + below(21) - 10);
    }

    template <class Record> void nudge(Record& r) {
        if (below(4) == 0) {
            r.anim.frame = frame();
            return;
        }
        r.x += static_cast<float>(below(7) - 3) * 0.75f;
        r.y += static_cast<float>(below(5) - 2);
    }

    std::mt19937 rng_;
};

TEST(RenderChangesTest, OneChangeAmongOverlappingPiecesRedrawsEverythingItTouches) {
    resetWorldForDrawing();
    selectUiTexts(LANG_ENGLISH);
    std::vector<std::unique_ptr<ObjectSwap>> swaps;
    swaps.push_back(
        std::make_unique<ObjectSwap>(OBJ_GAME_BACKGROUND, noiseBitmap(640, 480, 21, 0)));
    for (int f : FRAMES) {
        BITMAP* pic = FRAME_BITMAP(f);
        swaps.push_back(std::make_unique<ObjectSwap>(f, noiseBitmap(pic->w, pic->h, 100u + f, 30)));
    }
    BITMAP* reference = create_bitmap(640, 480);
    Crowd crowd(77);
    renderFrame();
    for (int step = 0; step < 600; step++) {
        crowd.changeOne();
        for (int repeat = 0; repeat < 2; repeat++) {
            renderFrame();
            ASSERT_TRUE(erasePass);
            composeFromScratch(reference);
            ASSERT_EQ(compareBitmaps(backbuffer, reference), "")
                << "step " << step << ", frame " << repeat;
        }
    }
    destroy_bitmap(reference);
    swaps.clear();
    resetWorldForDrawing();
    fullRedrawRequested = false;
}

// The box a cannon is erased and copied to the window by must hold every pixel its barrel and
// body draw, at every angle the aim reaches (0 to 90 degrees), on both sides, and the barrel's
// box, by which a turned barrel goes to the window, all of the barrel's. The barrel is solid
// noise here, so a corner the real picture leaves empty cannot hide a box cut too small.
TEST(RenderChangesTest, ACannonsBoxHoldsBarrelAndBodyAtEveryAngle) {
    resetWorldForDrawing();
    prepareRenderCaches();
    BITMAP* barrel = FRAME_BITMAP(OBJ_BARREL);
    ObjectSwap solid(OBJ_BARREL, noiseBitmap(barrel->w, barrel->h, 5, 0));
    int outside = 0, outsideBarrel = 0;
    for (Side side : {Side::Left, Side::Right}) {
        Cannon& c = side == Side::Left ? leftCannon : rightCannon;
        c.alive = true;
        const Box whole = cannonBox(side);
        for (int step = 0; step <= 3600; step++) { // the aim's angle runs from 0 to 90 degrees
            c.deg = static_cast<float>(step) * 0.025f;
            rectfill(backbuffer, whole.x0 - 20, whole.y0 - 20, whole.x1 + 19, whole.y1 + 19, 0);
            drawBarrel(side);
            const Box barrelPart = barrelBox(side);
            for (int y = std::max(whole.y0 - 20, 0); y < std::min(whole.y1 + 20, 480); y++)
                for (int x = std::max(whole.x0 - 20, 0); x < std::min(whole.x1 + 20, 640); x++)
                    outsideBarrel +=
                        backbuffer->line[y][x] != 0 && !(x >= barrelPart.x0 && x < barrelPart.x1 &&
                                                         y >= barrelPart.y0 && y < barrelPart.y1);
            drawBody(side);
            for (int y = std::max(whole.y0 - 20, 0); y < std::min(whole.y1 + 20, 480); y++)
                for (int x = std::max(whole.x0 - 20, 0); x < std::min(whole.x1 + 20, 640); x++)
                    outside += backbuffer->line[y][x] != 0 &&
                               !(x >= whole.x0 && x < whole.x1 && y >= whole.y0 && y < whole.y1);
        }
    }
    EXPECT_EQ(outside, 0) << "pixels drawn outside the cannon's box";
    EXPECT_EQ(outsideBarrel, 0) << "barrel pixels outside the barrel's box";
    resetWorldForDrawing();
    fullRedrawRequested = true;
}

} // namespace
