// Pixel-exact overlap, shells against saucers, bombs against buildings, and the score.
#include <gtest/gtest.h>

#include <cmath>

#include "frame/objects.h"
#include "frame/startup.h"
#include "game/scoring.h"
#include "game/sound.h"
#include "play_support.h"

using namespace playsupport;

namespace {

// A bitmap cleared to transparent colour 0 with the given pixels opaque.
struct Sprite {
    BITMAP* bmp;
    Sprite(int w, int h, std::initializer_list<std::pair<int, int>> opaque = {}) {
        bmp = create_bitmap(w, h);
        clear_to_color(bmp, 0);
        for (auto [x, y] : opaque)
            putpixel(bmp, x, y, 7);
    }
    ~Sprite() { destroy_bitmap(bmp); }
    void fill() { clear_to_color(bmp, 9); }
};

TEST(SpritesOverlap, HandMadeBitmaps) {
    Sprite a(4, 4), b(4, 4);
    a.fill();
    b.fill();
    // Both 4 wide, centres at 0 and dx: a covers columns -2..1, b covers dx-2..dx+1.
    EXPECT_TRUE(spritesOverlap(a.bmp, b.bmp, 0, 0));
    EXPECT_TRUE(spritesOverlap(a.bmp, b.bmp, 3, 0));  // edge columns on the same pixels
    EXPECT_FALSE(spritesOverlap(a.bmp, b.bmp, 4, 0)); // side by side, no shared pixel
    EXPECT_FALSE(spritesOverlap(a.bmp, b.bmp, 5, 0)); // one pixel apart
    EXPECT_TRUE(spritesOverlap(a.bmp, b.bmp, -3, 0));
    EXPECT_FALSE(spritesOverlap(a.bmp, b.bmp, -4, 0));
    EXPECT_TRUE(spritesOverlap(a.bmp, b.bmp, 0, 3));
    EXPECT_FALSE(spritesOverlap(a.bmp, b.bmp, 0, 4));
    EXPECT_FALSE(spritesOverlap(a.bmp, b.bmp, 2, -5));

    // Boxes on top of each other, opaque pixels in different places: transparent overlap.
    Sprite left(6, 6, {{0, 0}, {1, 2}, {2, 5}}), right(6, 6, {{3, 0}, {4, 2}, {5, 5}});
    EXPECT_FALSE(spritesOverlap(left.bmp, right.bmp, 0, 0));
    EXPECT_TRUE(spritesOverlap(left.bmp, right.bmp, -3, 0)); // right moved 3 to the left
    EXPECT_TRUE(spritesOverlap(right.bmp, left.bmp, 3, 0));

    // A pixel of a that falls just outside b must not be read from b's neighbouring row.
    Sprite dot(1, 1, {{0, 0}}), rowStart(4, 4, {{0, 1}});
    EXPECT_TRUE(spritesOverlap(dot.bmp, rowStart.bmp, 2, 1));   // over (0, 1)
    EXPECT_FALSE(spritesOverlap(dot.bmp, rowStart.bmp, -2, 2)); // over (4, 0): outside
    Sprite bar(3, 1, {{0, 0}}), rowEnd(4, 4, {{3, 0}});
    EXPECT_FALSE(spritesOverlap(bar.bmp, rowEnd.bmp, 2, 1)); // over (-1, 1): outside
    EXPECT_TRUE(spritesOverlap(bar.bmp, rowEnd.bmp, -2, 2)); // over (3, 0)
}

// Places a shell so that an opaque pixel of its frame lies on an opaque pixel of the
// saucer's frame, whatever the pictures look like.
void aimShellAt(Shot& shell, const Enemy& e) {
    BITMAP* a = FRAME_BITMAP(shell.anim.frame);
    BITMAP* b = FRAME_BITMAP(e.anim.frame);
    int ai = -1, aj = -1, bi = -1, bj = -1;
    for (int j = 0; j < a->h && ai < 0; j++)
        for (int i = 0; i < a->w && ai < 0; i++)
            if (getpixel(a, i, j) > 0) ai = i, aj = j;
    for (int j = 0; j < b->h && bi < 0; j++)
        for (int i = 0; i < b->w && bi < 0; i++)
            if (getpixel(b, i, j) > 0) bi = i, bj = j;
    ASSERT_GE(ai, 0);
    ASSERT_GE(bi, 0);
    // Saucer pixel (bi, bj) on screen = shell pixel (ai, aj) on screen.
    shell.x = e.x - b->w / 2 + bi - ai + a->w / 2;
    shell.y = e.y - b->h / 2 + bj - aj + a->h / 2;
    ASSERT_TRUE(
        spritesOverlap(a, b, static_cast<int>(e.x - shell.x), static_cast<int>(e.y - shell.y)));
}

TEST(ShellHits, ShellDestroysSmallSaucerAndItsDebrisTakesTheSlot) {
    freshGame(2);
    STK = 1;
    int s = launchSaucer(300, 80, 180.0f, SAUCER_SMALL); // flying left
    int shellSlot = spawnShot(100, 200, 300.0f * DEG_TO_RAD, 0.0f, SHOT_SHELL, KIND_SHELL);
    shotsFired = 1;
    Shot& shell = shots[shellSlot];
    aimShellAt(shell, enemies[s]);
    soundprobe::clear();
    shell.update(); // speed 0: it stays where it was put
    EXPECT_FALSE(enemies[s].active);
    EXPECT_EQ(enmyStack.peek(), s);
    EXPECT_EQ(score, 10 * 2);
    EXPECT_EQ(SOS, 0);
    EXPECT_EQ(STK, 0);
    EXPECT_FLOAT_EQ(shotsHit, 1.0f);
    EXPECT_FLOAT_EQ(accuracy, 1.0f);
    const std::vector<soundprobe::Call> expected{{SOUND_SMALL_EXPLOSION, 255, 128, 1000, 0},
                                                 {SOUND_HIT, 200, 128, 1000, 0}};
    EXPECT_EQ(soundprobe::calls(), expected);
    // The shell's slot went to the first debris piece; the saucer flew left, so the pieces
    // fly up and to the left at 240, 230, 220 and 210 degrees, at twice the saucer's speed.
    EXPECT_TRUE(shell.active);
    EXPECT_EQ(shell.kind, 4);
    for (int k = 0; k < 4; k++) {
        int found = 0;
        for (const Shot& d : shots)
            if (d.active && d.kind == 4 + k) {
                found++;
                EXPECT_FLOAT_EQ(d.dirX, std::cos((240.0f - 10.0f * k) * DEG_TO_RAD));
                EXPECT_FLOAT_EQ(d.speed, 12.0f);
            }
        EXPECT_EQ(found, 1);
    }
}

TEST(ShellHits, MediumSaucerNeedsTwoHitsAndScoreStopsAtTheCeiling) {
    freshGame(2);
    MTK = 1;
    score = SCORE_MAX - 9;
    int s = launchSaucer(300, 80, 0.0f, SAUCER_MEDIUM);
    Enemy& e = enemies[s];
    e.takeHit();
    EXPECT_TRUE(e.active);
    EXPECT_EQ(e.hitPoints, 1);
    EXPECT_EQ(score, SCORE_MAX - 9);
    EXPECT_TRUE(soundprobe::calls().empty());
    e.takeHit();
    EXPECT_FALSE(e.active);
    EXPECT_EQ(score, SCORE_MAX);
    EXPECT_EQ(MOS, 0);
    EXPECT_EQ(MTK, 0);
    EXPECT_EQ(soundprobe::ids(), std::vector<int>{SOUND_MEDIUM_EXPLOSION});
    // Rightward saucer: debris at 300..330 degrees; explosion with given delay 2 (stored 1).
    EXPECT_EQ(activeShotsOfKind(8) + activeShotsOfKind(9) + activeShotsOfKind(10) +
                  activeShotsOfKind(11),
              4);
    for (const Shot& d : shots) {
        if (d.active && d.kind >= 8 && d.kind <= 11) {
            EXPECT_FLOAT_EQ(d.dirX, std::cos((300.0f + 10.0f * (d.kind - 8)) * DEG_TO_RAD));
        }
    }
    bool explosion = false;
    for (const Animation& a : anims)
        if (a.active && a.firstFrame == OBJ_EXPLOSION) explosion = a.delay == 1;
    EXPECT_TRUE(explosion);
    addScore(0);
    EXPECT_EQ(score, SCORE_MAX);
}

TEST(Bombs, BombDestroysAFloorAndTheScoreStopsAtZero) {
    freshGame(1); // building 0: 4 floors, roof at y 351
    score = 30;
    int slot = spawnShot(203, 300, 90.0f * DEG_TO_RAD, 0.8f, SHOT_BOMB, KIND_BOMB);
    int t = 0;
    while (shots[slot].active && shots[slot].kind == KIND_BOMB && t < 200)
        stepShots(), t++;
    EXPECT_EQ(buildingFloors[0], 3);
    EXPECT_EQ(score, 0);
    EXPECT_TRUE(buildingsChanged);
    EXPECT_EQ(soundprobe::ids(), std::vector<int>{SOUND_DEMOLITION});
    int debris = 0;
    for (int k = 16; k <= 19; k++)
        debris += activeShotsOfKind(k);
    EXPECT_EQ(debris, 4);

    // Over a building with no floors a bomb falls through and leaves at the bottom.
    buildingFloors[0] = 0;
    buildingsChanged = false;
    slot = spawnShot(203, 300, 90.0f * DEG_TO_RAD, 0.8f, SHOT_BOMB, KIND_BOMB);
    t = 0;
    while (shots[slot].active && shots[slot].kind == KIND_BOMB && t < 200)
        stepShots(), t++;
    EXPECT_FALSE(buildingsChanged);
    EXPECT_EQ(score, 0);
    EXPECT_GT(t, 40);
}

TEST(Scoring, FloorCeilingAndAccuracy) {
    freshGame(1);
    score = 30;
    subtractScore(50);
    EXPECT_EQ(score, 0);
    addScore(SCORE_MAX);
    EXPECT_EQ(score, SCORE_MAX);
    subtractScore(50);
    addScore(49);
    EXPECT_EQ(score, SCORE_MAX - 1);

    updateAccuracy();
    EXPECT_EQ(accuracy, 0.0f); // nothing fired yet
    shotsFired = 5;
    shotsHit = 6; // a shell's slot taken over by debris can score again in the same tick
    updateAccuracy();
    EXPECT_EQ(accuracy, 1.0f);
    shotsHit = 2;
    updateAccuracy();
    EXPECT_FLOAT_EQ(accuracy, 0.4f);
}

} // namespace
