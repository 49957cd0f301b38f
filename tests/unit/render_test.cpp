// The game screen: the dirty-rectangle renderer against a from-scratch composition, the
// city drawing, the heads-up display, the debug overlay and the F12 dump.
#include <gtest/gtest.h>

#include <allegro.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "frame/mouse.h"
#include "frame/objects.h"
#include "frame/startup.h"
#include "frame/texts.h"
#include "game/collisions.h"
#include "game/world.h"
#include "render/debug_overlay.h"
#include "render/hud.h"
#include "render/render.h"
#include "render_support.h"
#include "scratch_dir.h"
#include "screens/menu.h"

using namespace rendertest;

namespace {

class RenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        selectUiTexts(LANG_GERMAN); // the longer texts
        resetWorldForDrawing();
        scratch = create_bitmap(640, 480);
        clear_bitmap(scratch);
        clear_bitmap(backbuffer);
    }
    void TearDown() override {
        destroy_bitmap(scratch);
        resetWorldForDrawing();
        fullRedrawRequested = false;
    }
    BITMAP* scratch = nullptr;
};

// ---------------------------------------------------------------------------------------
// A scripted stretch of play. It moves records of the real pools the way the game does
// (launches, flight, hits with explosions and debris, bombs on buildings, tunnel breaks,
// pauses between waves, debug mode, a display switch) so that every kind of erase rectangle
// is exercised, deterministically.

class PlayScript {
  public:
    explicit PlayScript(unsigned seed) : rng_(seed) {}

    void tick(int t) {
        tick_ = t;
        phases();
        moveSaucers();
        moveShots();
        stepAnims();
        for (Star& s : stars) {
            s.x -= s.speed;
            if (s.x < STAR_MIN_X) s.x = STAR_MAX_X;
        }
        leftCannon.deg = static_cast<float>((t * 7) % 91);
        rightCannon.deg = static_cast<float>((t * 11 + 40) % 91);
        leftCannon.heat = static_cast<float>((t * 3) % 21) + 0.5f * (t % 2);
        rightCannon.heat = static_cast<float>(20 - (t * 2) % 21);
        if (t % 6 == 0) launchSaucer();
        if (t % 4 == 0) fire(leftCannon);
        if (t % 5 == 2) fire(rightCannon);
        if (shownScore < score) shownScore += 10;
        if (wavePause > 0) wavePause--;
    }
    int hits = 0, buildingHits = 0, tunnelBreaks = 0, releases = 0;

  private:
    unsigned rng_;
    int tick_ = 0;

    int rnd(int n) {
        rng_ = rng_ * 1664525u + 1013904223u;
        return static_cast<int>((rng_ >> 8) % static_cast<unsigned>(n));
    }

    void phases() {
        switch (tick_) {
        case 0: // wave 1 begins with its pause
            wave = 1, wavePause = 30, STK = 9, MTK = 4, BTK = 3;
            break;
        case 90: // wave 2: pause with both bonus lines
            wave = 2, wavePause = 40, buildingBonus = 500, accuracyBonus = 37;
            difficulty = 2;
            score += 1074;
            break;
        case 150:
            debugMode = true;
            break;
        case 170: // debug mode changes only in the menu, and every game starts afresh
            debugMode = false;
            fullRedrawRequested = true;
            break;
        case 200: // the display came back
            fullRedrawRequested = true;
            break;
        case 215: // the longest wave message (wider than the box in German), before the last wave
            wave = 30, wavePause = 25;
            break;
        case 260: // the last wave is beaten: won, the pause runs but shows no wave message
            wavePause = 40, gameWon = true;
            break;
        case 300:
            gameWon = false, gameOver = true;
            break;
        }
        if (tick_ >= 110 && tick_ % 20 == 0 && leftTunnelBroken < 11) breakTunnel(true);
        if (tick_ >= 120 && tick_ % 15 == 0 && rightTunnelBroken < 11) breakTunnel(false);
        if (tick_ % 25 == 3) bombBuilding(rnd(4));
    }

    void breakTunnel(bool left) {
        int& broken = left ? leftTunnelBroken : rightTunnelBroken;
        int i = broken++;
        int x = left ? tunnelX[i] + 20 : 620 - tunnelX[i];
        spawnLocalShot(x, tunnelY[i] + 320, 270.0f + static_cast<float>(rnd(60) - 30), 3.0f,
                       SHOT_DEBRIS, OBJ_DEBRIS_TUNNEL);
        if (broken == 11) (left ? leftCannon : rightCannon).alive = false;
        tunnelChanged = true;
        tunnelBreaks++;
    }

    void bombBuilding(int b) {
        if (buildingFloors[b] == 0) return;
        buildingFloors[b]--;
        buildingsChanged = true;
        int y = 431 - buildingFloors[b] * 20;
        spawnLocalAnim(buildingX[b] + 20, y, OBJ_BUILDING_HIT, OBJ_BUILDING_HIT_COUNT);
        for (int k = 0; k < 4; k++)
            spawnLocalShot(buildingX[b] + 20, y, 200.0f + 45.0f * k, 2.0f, SHOT_DEBRIS, 60 + 4 * k);
        buildingHits++;
    }

    // Pools are used the way the game's spawn operations use them: the highest free slot
    // first; slots are found by scanning because the free stacks belong to the world code.
    static int freeSlot(int n, bool (*inUse)(int)) {
        for (int i = n - 1; i >= 0; i--)
            if (!inUse(i)) return i;
        return -1;
    }

    void spawnLocalAnim(int x, int y, int first, int count) {
        int s = freeSlot(ANIM_POOL_SIZE, [](int i) { return anims[i].active; });
        if (s < 0) return;
        Animation& a = anims[s];
        a.active = true, a.firstFrame = first, a.frameCount = count, a.frame = first;
        a.slot = s;
        animX[s] = x, animY[s] = y;
    }

    void spawnLocalShot(int x, int y, float deg, float speed, int type, int first) {
        int s = freeSlot(SHOT_POOL_SIZE, [](int i) { return shots[i].active; });
        if (s < 0) return;
        Shot& sh = shots[s];
        sh.active = true, sh.type = type, sh.slot = s;
        sh.x = static_cast<float>(x), sh.y = static_cast<float>(y);
        sh.dirX = std::cos(deg * DEG_TO_RAD), sh.dirY = std::sin(deg * DEG_TO_RAD);
        sh.speed = speed * 2;
        sh.anim.firstFrame = first, sh.anim.frame = first;
        sh.anim.frameCount = type == SHOT_DEBRIS ? 4 : (first == OBJ_SHELL ? 8 : 9);
    }

    void launchSaucer() {
        if (wavePause > 0) return;
        int s = freeSlot(ENEMY_POOL_SIZE, [](int i) { return enemies[i].active; });
        if (s < 0) return;
        static constexpr int first[3] = {OBJ_SAUCER_SMALL, OBJ_SAUCER_MEDIUM, OBJ_SAUCER_BIG};
        static constexpr int count[3] = {12, 11, 8};
        Enemy& e = enemies[s];
        e.active = true, e.slot = s, e.size = rnd(3);
        bool fromLeft = rnd(2) == 0;
        e.x = fromLeft ? -10.0f : 650.0f;
        e.y = static_cast<float>(30 + rnd(140)) + 0.5f;
        e.dirX = fromLeft ? 0.996f : -0.996f;
        e.dirY = static_cast<float>(rnd(3) - 1) * 0.087f;
        e.speed = 8 - 2 * e.size;
        e.anim.firstFrame = first[e.size], e.anim.frameCount = count[e.size];
        e.anim.frame = first[e.size];
    }

    void fire(Cannon& c) {
        if (!c.alive) return;
        bool left = &c == &leftCannon;
        float deg = left ? 360.0f - c.deg : 180.0f + c.deg;
        float rad = deg * DEG_TO_RAD;
        int x = c.x + static_cast<int>(std::cos(rad) * 37);
        int y = c.y + static_cast<int>(std::sin(rad) * 37);
        spawnLocalShot(x, y, deg, 5.0f, SHOT_SHELL, OBJ_SHELL);
        spawnLocalAnim(x, y, OBJ_MUZZLE_FLASH, OBJ_MUZZLE_FLASH_COUNT);
    }

    void moveSaucers() {
        if (wavePause > 0) return;
        for (Enemy& e : enemies) {
            if (!e.active) continue;
            e.x += e.dirX * static_cast<float>(e.speed);
            e.y += e.dirY * static_cast<float>(e.speed);
            e.anim.frame = e.anim.firstFrame + (tick_ % e.anim.frameCount);
            if (e.x < -40 || e.x > 680)
                e.active = false, releases++;
            else if (rnd(40) == 0)
                spawnLocalShot(static_cast<int>(e.x), static_cast<int>(e.y), 90.0f, 0.8f, SHOT_BOMB,
                               OBJ_BOMB);
        }
    }

    void destroySaucer(Enemy& e) {
        e.active = false;
        int x = static_cast<int>(e.x), y = static_cast<int>(e.y);
        spawnLocalAnim(x, y, OBJ_EXPLOSION, OBJ_EXPLOSION_COUNT);
        for (int k = 0; k < 4; k++)
            spawnLocalShot(x, y, 225.0f + 30.0f * k, 1.5f, SHOT_DEBRIS, 182 + 4 * k);
        score += 30;
        hits++;
    }

    void moveShots() {
        for (Shot& s : shots) {
            if (!s.active) continue;
            s.x += s.dirX * s.speed;
            s.y += s.dirY * s.speed;
            if (s.type == SHOT_DEBRIS) s.dirY += 0.05f;
            s.anim.frame = s.anim.firstFrame + (tick_ % s.anim.frameCount);
            if (s.x < -20 || s.x > 660 || s.y < -20 || s.y > 440) {
                s.active = false;
                continue;
            }
            if (s.type != SHOT_SHELL) continue;
            // big saucers shrug shells off here, so some of them fly out of the screen
            for (Enemy& e : enemies) {
                if (!e.active || e.size == SAUCER_BIG || std::fabs(e.x - s.x) > 14 ||
                    std::fabs(e.y - s.y) > 10)
                    continue;
                s.active = false;
                spawnLocalAnim(static_cast<int>(s.x), static_cast<int>(s.y), OBJ_HIT_FLASH,
                               OBJ_HIT_FLASH_COUNT);
                destroySaucer(e);
                break;
            }
        }
    }

    void stepAnims() {
        for (Animation& a : anims) {
            if (!a.active) continue;
            if (++a.frame == a.firstFrame + a.frameCount) a.active = false;
        }
    }
};

bool rowsEqual(BITMAP* a, BITMAP* b) {
    for (int y = 0; y < 480; y++)
        if (std::memcmp(a->line[y], b->line[y], 640) != 0) return false;
    return true;
}

// Every frame the renderer leaves behind must equal the same world composed from nothing.
// Backdrop and ground are noise here, so a restore from the wrong place cannot pass unseen.
TEST_F(RenderTest, EveryFrameEqualsAFrameComposedFromScratch) {
    ObjectSwap backdrop(OBJ_GAME_BACKGROUND, noiseBitmap(640, 480, 7, 0));
    BITMAP* g = FRAME_BITMAP(OBJ_GROUND);
    ObjectSwap ground(OBJ_GROUND, noiseBitmap(g->w, g->h, 11, 20));
    clear_to_color(backbuffer, 200); // what the menus left behind
    PlayScript play(12345);
    int frames = 0, rebuilds = 0, erased = 0;
    for (int t = 0; t < 330; t++) {
        play.tick(t);
        for (int pass = 0; pass < (t % 3 == 0 ? 2 : 1); pass++) {
            renderFrame();
            frames++;
            (erasePass ? erased : rebuilds)++;
            composeFromScratch(scratch);
            if (!rowsEqual(backbuffer, scratch)) {
                FAIL() << "tick " << t << " pass " << pass << ": "
                       << compareBitmaps(backbuffer, scratch);
            }
        }
    }
    // The script must really have produced what this test is about.
    EXPECT_GT(play.hits, 10);
    EXPECT_GT(play.buildingHits, 5);
    EXPECT_GE(play.tunnelBreaks, 11);
    EXPECT_GT(play.releases, 0);
    EXPECT_FALSE(leftCannon.alive);
    EXPECT_GT(erased, 200);
    EXPECT_GT(rebuilds, 20);
    EXPECT_EQ(frames, erased + rebuilds);
}

TEST_F(RenderTest, DebugModeRebuildsEveryFrameAndNormalFramesOnlyRestore) {
    fullRedrawRequested = false;
    renderFrame();
    EXPECT_TRUE(erasePass);
    debugMode = true;
    renderFrame();
    EXPECT_FALSE(erasePass);
    renderFrame();
    EXPECT_FALSE(erasePass);
    debugMode = false;
    renderFrame();
    EXPECT_TRUE(erasePass);
    buildingsChanged = true;
    renderFrame();
    EXPECT_FALSE(erasePass);
    EXPECT_FALSE(buildingsChanged);
}

// A saucer that left the pool is gone in the next frame, and a sprite half off the screen
// is clipped the same way when drawn and when erased.
TEST_F(RenderTest, RecordLeavingThePoolIsErasedOnce) {
    renderFrame();
    Enemy& e = enemies[24];
    e.active = true, e.x = 3.7f, e.y = 100.2f, e.anim.frame = OBJ_SAUCER_BIG;
    renderFrame();
    composeFromScratch(scratch);
    ASSERT_EQ(compareBitmaps(backbuffer, scratch), "");
    ASSERT_TRUE(e.drawn);
    EXPECT_EQ(e.drawnFrame, OBJ_SAUCER_BIG);
    BITMAP* pic = FRAME_BITMAP(OBJ_SAUCER_BIG);
    EXPECT_GT(countNot(backbuffer, 0, 100 - pic->h / 2, 3 + pic->w / 2, 100 + pic->h / 2,
                       getpixel(restoreArea, 1, 100)),
              0);
    e.active = false;
    renderFrame();
    EXPECT_FALSE(e.drawn);
    composeFromScratch(scratch);
    EXPECT_EQ(compareBitmaps(backbuffer, scratch), "");
}

// Stars that meet on one pixel, leave or reach the screen, jump, or change colour in place: a
// frame after the change equals a whole frame, where of two stars on one pixel the later one
// shows. The same with the backbuffer, and then also the static layer, clipped to less than the
// screen, where star pixels go through Allegro's clipped calls; outside the clipping rectangle
// the backbuffer keeps what it had before the frame.
struct StarPlace {
    int index;
    float x, y;
    int colour;
};

struct StarCase {
    const char* name;
    std::vector<StarPlace> before, after;
};

TEST_F(RenderTest, StarsThatMeetLeaveOrChangeColourLookAsInAWholeFrame) {
    ObjectSwap backdrop(OBJ_GAME_BACKGROUND, noiseBitmap(640, 480, 5, 0));
    const StarCase cases[] = {
        {"two moved stars onto one pixel",
         {{3, 100.5f, 280, 40}, {7, 104.5f, 280, 41}},
         {{3, 102.5f, 280, 40}, {7, 102.5f, 280, 41}}},
        {"a moved star onto a later one that stayed",
         {{2, 200.5f, 280, 40}, {9, 202.5f, 280, 41}},
         {{2, 202.5f, 280, 40}}},
        {"a later moved star onto one that stayed",
         {{2, 202.5f, 280, 40}, {9, 204.5f, 280, 41}},
         {{9, 202.5f, 280, 41}}},
        {"a moved star onto the one before it, which stayed",
         {{4, 150.5f, 280, 40}, {5, 152.5f, 280, 41}},
         {{5, 150.5f, 280, 41}}},
        {"a moved star onto the one after it, which stayed",
         {{4, 160.5f, 280, 40}, {5, 162.5f, 280, 41}},
         {{4, 162.5f, 280, 40}}},
        {"a later star leaves an earlier one's pixel",
         {{5, 300.5f, 280, 40}, {8, 300.5f, 280, 41}},
         {{8, 298.5f, 280, 41}}},
        {"two stars that stayed on one pixel, beside a moved one",
         {{3, 400.5f, 281, 40}, {6, 400.5f, 281, 41}, {1, 405.5f, 282, 42}},
         {{1, 404.5f, 282, 42}}},
        {"stars leave the screen",
         {{10, 0.5f, 280, 40},
          {11, 639.5f, 281, 41},
          {12, 50.5f, 479.5f, 42},
          {13, 60.5f, 0.5f, 43}},
         {{10, -1.5f, 280, 40},
          {11, 640.5f, 281, 41},
          {12, 50.5f, 480.5f, 42},
          {13, 60.5f, -1.5f, 43}}},
        {"stars reach the screen",
         {{10, -1.5f, 280, 40},
          {11, 640.5f, 281, 41},
          {12, 50.5f, 480.5f, 42},
          {13, 60.5f, -1.5f, 43},
          {14, 5000.0f, 283, 44}},
         {{10, 0.5f, 280, 40},
          {11, 639.5f, 281, 41},
          {12, 50.5f, 479.5f, 42},
          {13, 60.5f, 0.5f, 43},
          {14, 30.5f, 283, 44}}},
        {"a colour changes in place", {{15, 120.5f, 285, 40}}, {{15, 120.5f, 285, 90}}},
        {"a jump across the screen", {{16, 2.5f, 286, 40}}, {{16, 639.5f, 286, 40}}},
        {"diagonally across a tile corner", {{17, 15.5f, 287, 40}}, {{17, 16.5f, 288, 40}}},
        {"along the line across a tile border", {{18, 33.5f, 289, 40}}, {{18, 31.5f, 289, 40}}},
        {"at the right edge", {{19, 639.5f, 290, 40}}, {{19, 637.5f, 290, 40}}},
        {"three pixels along the line", {{20, 200.5f, 291, 40}}, {{20, 197.5f, 291, 40}}},
        {"two lines up", {{21, 250.5f, 292, 40}}, {{21, 250.5f, 290, 40}}},
    };
    enum class Clip { None, Backbuffer, Both };
    for (Clip clip : {Clip::None, Clip::Backbuffer, Clip::Both})
        for (const StarCase& c : cases) {
            resetWorldForDrawing();
            clear_to_color(backbuffer, 7); // outside the clipping rectangle: no star nor layer
            if (clip != Clip::None) set_clip_rect(backbuffer, 1, 2, 600, 478);
            if (clip == Clip::Both) set_clip_rect(restoreArea, 1, 2, 600, 478);
            auto place = [](const std::vector<StarPlace>& places) {
                for (const StarPlace& p : places)
                    stars[p.index].x = p.x, stars[p.index].y = p.y,
                    stars[p.index].colour = p.colour;
            };
            place(c.before);
            fullRedrawRequested = true;
            renderFrame();
            blit(backbuffer, scratch, 0, 0, 0, 0, 640, 480);
            place(c.after);
            renderFrame();
            ASSERT_TRUE(erasePass) << c.name; // only what changed was drawn
            set_clip_rect(scratch, backbuffer->cl, backbuffer->ct, backbuffer->cr - 1,
                          backbuffer->cb - 1);
            composeFromScratch(scratch);
            for (BITMAP* b : {backbuffer, restoreArea, scratch})
                set_clip_rect(b, 0, 0, 639, 479);
            ASSERT_EQ(compareBitmaps(backbuffer, scratch), "")
                << c.name << ", clipped " << static_cast<int>(clip);
        }
}

// A star under a saucer leaves the screen, and nothing else changes: the star's old pixel is
// restored from the static layer, so the saucer must be drawn again over it.
TEST_F(RenderTest, AStarLeavingTheScreenFromUnderASaucerLeavesTheSaucerWhole) {
    ObjectSwap backdrop(OBJ_GAME_BACKGROUND, noiseBitmap(640, 480, 5, 0));
    BITMAP* pic = FRAME_BITMAP(OBJ_SAUCER_BIG);
    ObjectSwap saucer(OBJ_SAUCER_BIG, noiseBitmap(pic->w, pic->h, 9, 0)); // no holes
    Enemy& e = enemies[0];
    e.active = true, e.x = 100.5f, e.y = 200.5f, e.anim.frame = OBJ_SAUCER_BIG;
    stars[3].x = 100.5f, stars[3].y = 200, stars[3].colour = 40;
    fullRedrawRequested = true;
    renderFrame();
    for (float x : {-1.5f, 700.0f}) {
        stars[3].x = x;
        renderFrame();
        ASSERT_TRUE(erasePass);
        composeFromScratch(scratch);
        ASSERT_EQ(compareBitmaps(backbuffer, scratch), "") << "star gone to " << x;
        stars[3].x = 100.5f; // and back under the saucer
        renderFrame();
        composeFromScratch(scratch);
        ASSERT_EQ(compareBitmaps(backbuffer, scratch), "") << "star back from " << x;
    }
}

// ---------------------------------------------------------------------------------------
// The city.

TEST_F(RenderTest, BuildingsUndamagedDamagedFlattenedAndMissing) {
    struct Case {
        const char* name;
        int startFloors, floors;
        std::vector<int> images; // bottom to top
    };
    const Case cases[] = {
        {"undamaged", 5, 5, {OBJ_STOREY, OBJ_STOREY, OBJ_STOREY, OBJ_STOREY, OBJ_TOP_STOREY}},
        {"damaged", 5, 2, {OBJ_STOREY, OBJ_STOREY, OBJ_BROKEN_TOP}},
        {"flattened", 5, 0, {OBJ_BROKEN_TOP}},
        {"missing", 0, 0, {}},
        {"one storey", 1, 1, {OBJ_TOP_STOREY}},
    };
    BITMAP* expected = create_bitmap(640, 480);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        buildingStartFloors[2] = c.startFloors;
        buildingFloors[2] = c.floors;
        clear_bitmap(scratch);
        drawBuilding(scratch, 2);
        clear_bitmap(expected);
        for (size_t i = 0; i < c.images.size(); i++) {
            BITMAP* pic = FRAME_BITMAP(c.images[i]);
            // storey i stands with its top edge at 411 - i x height, left edge at 337
            draw_sprite(expected, pic, 337, 411 - static_cast<int>(i) * pic->h);
        }
        EXPECT_EQ(compareBitmaps(scratch, expected), "");
        EXPECT_EQ(countNot(scratch, 0, 0, 639, 479, 0) == 0, c.images.empty());
    }
    destroy_bitmap(expected);
}

TEST_F(RenderTest, BrokenTunnelSegmentsOnBothSides) {
    leftTunnelBroken = 2;
    rightTunnelBroken = 11;
    drawTunnelDamage(scratch);
    BITMAP* seg0 = FRAME_BITMAP(OBJ_BROKEN_SEGMENT);
    BITMAP* seg10 = FRAME_BITMAP(OBJ_BROKEN_SEGMENT + 10);
    // left segment 0 beneath building 1, unflipped; right segment 0 mirrored at 600 - 263
    for (int y = 0; y < seg0->h; y++)
        for (int x = 0; x < seg0->w; x++) {
            int c = getpixel(seg0, x, y);
            if (c == 0) continue;
            ASSERT_EQ(getpixel(scratch, 263 + x, 431 + y), c);
            ASSERT_EQ(getpixel(scratch, 337 + seg0->w - 1 - x, 431 + y), c);
        }
    // segment 10 of the right tunnel, below the right cannon
    for (int y = 0; y < seg10->h; y++)
        for (int x = 0; x < seg10->w; x++)
            if (int c = getpixel(seg10, x, y)) {
                ASSERT_EQ(getpixel(scratch, 600 + seg10->w - 1 - x, 300 + y), c);
            }
    // the left tunnel's third segment (x 183) is still intact: nothing drawn there
    EXPECT_EQ(countNot(scratch, 183, 431, 222, 431 + seg0->h - 1, 0), 0);
}

// ---------------------------------------------------------------------------------------
// The heads-up display.

TEST_F(RenderTest, HeatBarsByHeatAndOnlyForStandingCannons) {
    struct Case {
        float heat;
        bool alive;
        int colour; // -1: no bar
        int height;
    };
    const Case cases[] = {
        {0.0f, true, 96, 1},    {14.99f, true, 96, 15}, {15.0f, true, 71, 16},
        {18.27f, true, 71, 19}, {18.28f, true, 32, 19}, {20.0f, true, 32, 21},
        {20.0f, false, -1, 0},  {0.0f, false, -1, 0},
    };
    for (const Case& c : cases) {
        for (Cannon* cannon : {&leftCannon, &rightCannon}) {
            SCOPED_TRACE(testing::Message() << "heat " << c.heat << " alive " << c.alive
                                            << (cannon == &leftCannon ? " left" : " right"));
            leftCannon.alive = rightCannon.alive = false;
            cannon->alive = c.alive;
            cannon->heat = c.heat;
            clear_bitmap(backbuffer);
            drawHud();
            int left = cannon == &leftCannon ? cannon->x - 15 : cannon->x + 15;
            int base = cannon->y - 20;
            // everything around the cannon that the bar could touch
            int around = countNot(backbuffer, left - 5, base - 30, left + 9, base + 5, 0);
            if (c.colour < 0) {
                EXPECT_EQ(around, 0);
                continue;
            }
            EXPECT_EQ(countNot(backbuffer, left, base - c.height + 1, left + 4, base, c.colour), 0);
            EXPECT_EQ(around, 5 * c.height);
        }
    }
}

// The score is "%6i" right-aligned at x 630: its last glyph ends where a plain right-aligned
// rendering of the digits alone ends.
TEST_F(RenderTest, ScoreIsRightAlignedEndingAtX630) {
    for (int value : {123, 0, 99999}) {
        SCOPED_TRACE(value);
        shownScore = value;
        clear_bitmap(backbuffer);
        drawHud();
        char digits[16];
        std::snprintf(digits, sizeof digits, "%d", value);
        clear_bitmap(scratch);
        textout_ex(scratch, fontLargeBack, digits, 630 - text_length(fontLargeBack, digits), 20, 31,
                   -1);
        textout_ex(scratch, fontLargeFront, digits, 630 - text_length(fontLargeFront, digits), 20,
                   71, -1);
        int h = text_height(fontLargeBack);
        int x0 = 630 - text_length(fontLargeBack, "999999");
        int mismatches = 0, inked = 0;
        for (int y = 20; y < 20 + h; y++)
            for (int x = x0; x < 640; x++) {
                mismatches += getpixel(backbuffer, x, y) != getpixel(scratch, x, y);
                inked += getpixel(scratch, x, y) != 0;
            }
        EXPECT_EQ(mismatches, 0);
        EXPECT_GT(inked, 0);
        EXPECT_EQ(countNot(backbuffer, 630, 20, 639, 20 + h - 1, 0), 0);
    }
}

TEST_F(RenderTest, WaveMessageAndBonusLinesBetweenWaves) {
    int bandTop = 180, bandBottom = 180 + text_height(fontLargeBack) - 1;
    int bonusTop = 210, bonusBottom = 224 + text_height(fontMediumBack) - 1;
    auto inked = [&](int y0, int y1) { return countNot(backbuffer, 0, y0, 639, y1, 0); };
    buildingBonus = 500;
    accuracyBonus = 40;

    struct Case {
        const char* name;
        int wave, pause;
        bool won;
        bool message, bonuses;
    };
    const Case cases[] = {
        {"pause before wave 1: message only", 1, 75, false, true, false},
        {"pause before wave 2: message and bonuses", 2, 75, false, true, true},
        {"wave running: nothing", 2, 0, false, false, false},
        {"won: no message, bonuses of the last wave", 30, 75, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wave = c.wave, wavePause = c.pause, gameWon = c.won;
        clear_bitmap(backbuffer);
        drawHud();
        EXPECT_EQ(inked(bandTop, bandBottom) > 0, c.message);
        EXPECT_EQ(inked(bonusTop, bonusBottom) > 0, c.bonuses);
        EXPECT_EQ(inked(140, 140 + text_height(fontLargeBack) - 1) > 0, c.won);
    }
}

// ---------------------------------------------------------------------------------------
// The debug overlay: the formats are checked by drawing the expected text in the same font
// at the same place.

TEST_F(RenderTest, DebugOverlayLinesInTheirFormats) {
    leftCannon.deg = 45, rightCannon.deg = 30;
    leftCannon.d_x = 12.5f, leftCannon.d_y = 3, rightCannon.d_x = 0.25f, rightCannon.d_y = 100;
    wave = 7, SOS = 2, STK = 7, MOS = 0, MTK = 4, BOS = 1, BTK = 3;
    animStack.top = 299, shotStack.top = -1, enmyStack.top = 20;
    // aiming lines collapse onto row 295, away from the text column
    setGameMouseVariables(leftCannon.x, leftCannon.y);
    drawDebugOverlay();
    struct Line {
        int y;
        const char* text;
    };
    const Line lines[] = {
        {10, "ldeg 45.000000, rdeg 30.000000"},
        {50, "ld_x 12.500000, ld_y 3.000000"},
        {60, "rd_x 0.250000, rd_y 100.000000"},
        {70, "Wave: 7"},
        {80, "SOS: 2 / STK: 7"},
        {90, "MOS: 0 / MTK: 4"},
        {100, "BOS: 1 / BTK : 3"},
        {110, "animStackTop: 299"},
        {120, "shotStackTop: -1"},
        {130, "enmyStackTop: 20"},
        {140, "DUMB plyr: 0"},
        {150, "DUMB duh : 0"},
    };
    for (const Line& l : lines) {
        SCOPED_TRACE(l.text);
        clear_bitmap(scratch);
        textout_ex(scratch, font, l.text, 10, l.y, 15, -1);
        int mismatches = 0;
        for (int y = l.y; y < l.y + 8; y++)
            for (int x = 0; x < 640; x++)
                mismatches += getpixel(backbuffer, x, y) != getpixel(scratch, x, y);
        EXPECT_EQ(mismatches, 0);
    }
    // rows 20 and 30 carry the radian values; there is no line at y 40
    EXPECT_GT(countNot(backbuffer, 10, 20, 639, 37, 0), 0);
    EXPECT_EQ(countNot(backbuffer, 0, 40, 639, 49, 0), 0);
    // the aiming line from the right cannon to the pointer
    EXPECT_EQ(getpixel(backbuffer, 300, 295), 15);
}

// ---------------------------------------------------------------------------------------
// F12: "shot.raw".

class ScreenshotTest : public RenderTest {
  protected:
    ScratchDir dir;
};

TEST_F(ScreenshotTest, WritesTheFinishedFrameOncePerRequest) {
    enemies[3].active = true, enemies[3].x = 300, enemies[3].y = 80;
    enemies[3].anim.frame = OBJ_SAUCER_MEDIUM;
    shownScore = 4560;
    screenshotRequested = true;
    renderFrame();
    EXPECT_FALSE(screenshotRequested);
    FILE* f = std::fopen("shot.raw", "rb");
    ASSERT_NE(f, nullptr);
    std::vector<unsigned char> bytes(640 * 480 + 1);
    size_t n = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    ASSERT_EQ(n, 640u * 480u);
    int differing = 0;
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++)
            differing += bytes[y * 640 + x] != getpixel(backbuffer, x, y);
    EXPECT_EQ(differing, 0);
    // the saucer's pixels are in it
    EXPECT_EQ(bytes[80 * 640 + 300], getpixel(backbuffer, 300, 80));
    EXPECT_NE(bytes[80 * 640 + 300], getpixel(restoreArea, 300, 80));

    // no request, no file
    std::remove("shot.raw");
    renderFrame();
    EXPECT_EQ(access("shot.raw", F_OK), -1);
}

TEST_F(ScreenshotTest, AFileThatCannotBeCreatedDropsTheRequest) {
    ASSERT_EQ(mkdir("shot.raw", 0700), 0); // a directory in the way
    screenshotRequested = true;
    renderFrame();
    EXPECT_FALSE(screenshotRequested);
}

} // namespace
