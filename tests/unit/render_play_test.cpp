// The dirty-rectangle proof over real play: the game's own logic ticks (waves, saucers,
// bombs, drill bombs, shots, collisions) drive the world, and after every frame the
// renderer's backbuffer must equal the same world composed from scratch.
#include <gtest/gtest.h>

#include <allegro.h>

#include <cstring>

#include "frame/objects.h"
#include "frame/startup.h"
#include "frame/texts.h"
#include "game/collisions.h"
#include "game/simulation.h"
#include "game/world.h"
#include "render/render.h"
#include "render_support.h"
#include "screens/menu.h"

using namespace rendertest;

namespace {

bool sameFrame(BITMAP* a, BITMAP* b) {
    for (int y = 0; y < 480; y++)
        if (std::memcmp(a->line[y], b->line[y], 640) != 0) return false;
    return true;
}

// What the stretch of play has shown so far.
struct Seen {
    int saucers = 0, shells = 0, bombs = 0, debris = 0, explosions = 0;
    int buildingHits = 0, tunnelBreaks = 0, pauses = 0;

    void look() {
        for (const Enemy& e : enemies)
            saucers += e.active;
        for (const Shot& s : shots) {
            if (!s.active) continue;
            shells += s.type == SHOT_SHELL;
            bombs += s.type == SHOT_BOMB;
            debris += s.type == SHOT_DEBRIS;
        }
        for (const Animation& a : anims)
            explosions += a.active && a.frame >= OBJ_EXPLOSION &&
                          a.frame < OBJ_EXPLOSION + OBJ_EXPLOSION_COUNT;
        buildingHits += buildingsChanged;
        tunnelBreaks += tunnelChanged;
        pauses += wavePause > 0;
    }
    bool enough() const {
        return saucers > 0 && shells > 0 && bombs > 0 && debris > 0 && explosions > 0 &&
               buildingHits >= 2 && tunnelBreaks >= 2;
    }
};

// The crosshair follows the first saucer in flight and both buttons are held while one is
// up, so the fire is mostly aimed; bombs still get through now and then.
SimInput aimAtSaucers(int t) {
    SimInput in;
    in.mouseX = 320 + (t * 13) % 200 - 100;
    in.mouseY = 120;
    for (const Enemy& e : enemies)
        if (e.active) {
            in.mouseX = static_cast<int>(e.x + e.dirX * e.speed * 4);
            in.mouseY = static_cast<int>(e.y);
            in.buttons = t % 4 == 0 ? 0 : 3;
            break;
        }
    return in;
}

TEST(RenderPlayTest, EveryFrameOfRealPlayEqualsAFrameComposedFromScratch) {
    selectUiTexts(LANG_GERMAN);
    debugMode = false;
    ObjectSwap backdrop(OBJ_GAME_BACKGROUND, noiseBitmap(640, 480, 3, 0));
    BITMAP* g = FRAME_BITMAP(OBJ_GROUND);
    ObjectSwap ground(OBJ_GROUND, noiseBitmap(g->w, g->h, 5, 20));
    BITMAP* reference = create_bitmap(640, 480);

    // The hard game: building 2 is missing and building 1 has two floors, so drill bombs
    // soon reach the left tunnel.
    simStartGame(3, 2024);
    Seen seen;
    int t = 0, frames = 0;
    for (; t < 4000 && !simGameEnded() && !(seen.enough() && t > 700); t++) {
        // Now and then the loop falls behind and several ticks are owed before a frame.
        simTick(aimAtSaucers(t), t % 50 == 7 ? 3 : 1);
        seen.look();
        renderFrame();
        frames++;
        composeFromScratch(reference);
        if (!sameFrame(backbuffer, reference)) {
            ADD_FAILURE() << "tick " << t << ": " << compareBitmaps(backbuffer, reference);
            break;
        }
        if (t % 5 == 0) { // a second frame without a tick in between
            renderFrame();
            composeFromScratch(reference);
            if (!sameFrame(backbuffer, reference)) {
                ADD_FAILURE() << "tick " << t
                              << ", repeated frame: " << compareBitmaps(backbuffer, reference);
                break;
            }
        }
    }
    destroy_bitmap(reference);
    SCOPED_TRACE(testing::Message() << t << " ticks");
    EXPECT_GT(seen.saucers, 0);
    EXPECT_GT(seen.shells, 0);
    EXPECT_GT(seen.bombs, 0);
    EXPECT_GT(seen.debris, 0);
    EXPECT_GT(seen.explosions, 0);
    EXPECT_GE(seen.buildingHits, 2);
    EXPECT_GE(seen.tunnelBreaks, 2);
    EXPECT_GT(seen.pauses, 0);
    fullRedrawRequested = false;
}

// The frame keeps what did not change from the last one, so the cases where something did
// change in place are the ones to try: the score and a counter growing and shrinking under a
// saucer that crosses them, barrels turning a little each frame, a cannon lost, and the
// messages between waves coming, changing and going while debris flies through them.
TEST(RenderPlayTest, ChangesInPlaceUnderMovingSpritesLeaveNoStalePixels) {
    resetWorldForDrawing();
    selectUiTexts(LANG_ENGLISH);
    ObjectSwap backdrop(OBJ_GAME_BACKGROUND, noiseBitmap(640, 480, 11, 0));
    BITMAP* reference = create_bitmap(640, 480);
    Enemy& saucer = enemies[0];
    Shot& debris = shots[0];
    saucer.active = debris.active = true;
    wave = 2;
    for (int step = 0; step < 60; step++) {
        saucer.x = 500.0f + static_cast<float>(step) * 2.5f;
        saucer.y = 25.0f + static_cast<float>(step % 7);
        saucer.anim.frame = OBJ_SAUCER_BIG + step % OBJ_SAUCER_BIG_COUNT;
        debris.x = 250.0f + static_cast<float>(step) * 3.0f;
        debris.y = 185.0f + static_cast<float>(step % 40);
        debris.anim.frame = OBJ_EXPLOSION + step % OBJ_EXPLOSION_COUNT;
        shownScore = step % 20 < 10 ? step * 12345 : step;
        STK = 15 - step / 4;
        accuracy = static_cast<float>(step % 9) / 8.0f;
        leftCannon.deg = static_cast<float>(step) * 1.5f;
        rightCannon.deg = 90.0f - static_cast<float>(step) * 0.7f;
        leftCannon.heat = static_cast<float>(step % 21);
        leftCannon.alive = step < 45;
        wavePause = step >= 10 && step < 30 ? 30 - step : 0;
        buildingBonus = step < 20 ? 40 : 1200;
        accuracyBonus = step < 25 ? 7 : 0;
        gameOver = step >= 50;
        for (int repeat = 0; repeat < 2; repeat++) {
            renderFrame();
            composeFromScratch(reference);
            ASSERT_EQ(compareBitmaps(backbuffer, reference), "")
                << "step " << step << ", frame " << repeat;
        }
    }
    destroy_bitmap(reference);
    resetWorldForDrawing();
    fullRedrawRequested = false;
}

} // namespace
