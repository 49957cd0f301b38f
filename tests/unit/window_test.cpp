// What reaches the window. A frame copies to `screen` only what differs from what the window
// shows already, so over real play, with the pointer moving between ticks and frames, the
// window must hold exactly the whole frame after every frame. `screen` is a memory bitmap here
// that starts out as junk, so a part never copied shows as well as a part copied stale.
#include <gtest/gtest.h>

#include <allegro.h>
#include <allegro/internal/aintern.h>

#include <algorithm>
#include <cstring>

#include "frame/mouse.h"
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

constexpr int FOCUS = 20;

// The pointer as the game sets it up, and Allegro's word that the mouse is over the window.
struct GamePointer {
    BITMAP* savedSprite = mouse_sprite;
    int savedOn = _mouse_on;
    GamePointer() {
        mouse_sprite = FRAME_BITMAP(OBJ_POINTER);
        mouse_x_focus = mouse_y_focus = FOCUS;
        _mouse_on = TRUE;
    }
    ~GamePointer() {
        mouse_sprite = savedSprite;
        _mouse_on = savedOn;
    }
};

bool sameFrame(BITMAP* a, BITMAP* b) {
    for (int y = 0; y < 480; y++)
        if (std::memcmp(a->line[y], b->line[y], 640) != 0) return false;
    return true;
}

// The whole frame as composed from scratch with the pointer on top, as Allegro draws it.
void wholeFrameWithPointer(BITMAP* target) {
    composeFromScratch(target);
    if (_mouse_on) draw_sprite(target, mouse_sprite, mouse_x - FOCUS, mouse_y - FOCUS);
}

// The crosshair's path between ticks: small steps, big jumps, off every edge, out of the window
// and back, and standing still.
struct PointerStep {
    int dx, dy;
    bool inside;
};
constexpr PointerStep STEPS[] = {
    {0, 0, true},     {3, 1, true},    {-7, 2, true},      {0, 0, true},
    {250, -90, true}, {-900, 0, true}, {0, -900, true},    {900, 900, true},
    {0, 0, false},    {5, 5, false},   {-300, -200, true},
};

TEST(WindowTest, AfterEveryFrameOfPlayTheWindowHoldsTheWholeFrame) {
    selectUiTexts(LANG_ENGLISH);
    debugMode = false;
    ObjectSwap backdrop(OBJ_GAME_BACKGROUND, noiseBitmap(640, 480, 7, 0));
    GamePointer pointer;
    BITMAP* reference = create_bitmap(640, 480);
    clear_to_color(screen, 5);

    simStartGame(3, 777);
    int buildingHits = 0;
    int t = 0;
    for (; t < 1500 && !simGameEnded() && !(buildingHits >= 2 && t > 400); t++) {
        SimInput in;
        in.mouseX = 25 + (t * 37) % 590;
        in.mouseY = 20 + (t * 11) % 270;
        in.buttons = t % 3 == 0 ? 0 : 3;
        simTick(in, t % 40 == 9 ? 3 : 1);
        buildingHits += buildingsChanged || tunnelChanged;
        const PointerStep& step = STEPS[t % std::size(STEPS)];
        int x = gameMouseX(), y = gameMouseY(); // where the tick put the pointer
        for (int f = 0; f < 3; f++) {
            if (f > 0) { // frames between ticks: only the pointer moves
                x = std::clamp(x + step.dx, -30, 670);
                y = std::clamp(y + step.dy, -30, 510);
                setGameMouseVariables(x, y);
                _mouse_on = step.inside;
            }
            renderFrame();
            if (!sameFrame(screen, backbuffer))
                FAIL() << "tick " << t << ", frame " << f << ": "
                       << compareBitmaps(screen, backbuffer);
            if (t % 4 != 0) continue; // the frame itself is proved in render_play_test
            wholeFrameWithPointer(reference);
            if (!sameFrame(backbuffer, reference))
                FAIL() << "tick " << t << ", frame " << f << ": "
                       << compareBitmaps(backbuffer, reference);
        }
        _mouse_on = TRUE;
    }
    destroy_bitmap(reference);
    EXPECT_GE(buildingHits, 2);
    EXPECT_GT(t, 400) << "the game ended early";
    fullRedrawRequested = false;
}

// Junk put on the window stays wherever a frame had nothing to copy: everywhere when nothing
// changed, everywhere but around the pointer's old and new place when only the pointer moved.
TEST(WindowTest, AFrameCopiesNothingUnchangedAndOnlyThePointerWhenOnlyItMoved) {
    selectUiTexts(LANG_ENGLISH);
    debugMode = false;
    GamePointer pointer;
    simStartGame(1, 99);
    SimInput in;
    in.mouseX = 300;
    in.mouseY = 200;
    simTick(in);
    renderFrame();
    renderFrame();

    clear_to_color(screen, 5);
    renderFrame();
    EXPECT_EQ(countNot(screen, 0, 0, 639, 479, 5), 0) << "a frame of an unchanged world copied";

    setGameMouseVariables(gameMouseX() + 40, gameMouseY()); // the boxes do not overlap
    renderFrame();
    // Copied: the tiles (16 x 8) the two crosshair boxes reach, at most.
    const int w = mouse_sprite->w, h = mouse_sprite->h;
    const int oldX = mouse_x - 40 - FOCUS, x = mouse_x - FOCUS, y = mouse_y - FOCUS;
    int copied = countNot(screen, 0, 0, 639, 479, 5);
    EXPECT_GT(copied, 0);
    EXPECT_EQ(countNot(screen, 0, 0, oldX / 16 * 16 - 1, 479, 5), 0);
    EXPECT_EQ(countNot(screen, (x + w + 15) / 16 * 16, 0, 639, 479, 5), 0);
    EXPECT_EQ(countNot(screen, 0, 0, 639, y / 8 * 8 - 1, 5), 0);
    EXPECT_EQ(countNot(screen, 0, (y + h + 7) / 8 * 8, 639, 479, 5), 0);
    int stale = 0;
    for (int py = std::max(y, 0); py < std::min(y + h, 480); py++)
        for (int px = std::max(x, 0); px < std::min(x + w, 640); px++)
            stale += getpixel(screen, px, py) != getpixel(backbuffer, px, py);
    EXPECT_EQ(stale, 0) << "the pointer's new box was not copied whole";
    fullRedrawRequested = false;
}

} // namespace
