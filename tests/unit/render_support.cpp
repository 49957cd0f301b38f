#include "render_support.h"

#include <cstdio>
#include <cstring>

#include "frame/objects.h"
#include "frame/startup.h"
#include "game/collisions.h"
#include "game/world.h"
#include "render/flipped.h"
#include "render/debug_overlay.h"
#include "render/hud.h"
#include "render/portable_pivot.h"
#include "render/render.h"
#include "screens/menu.h"

namespace rendertest {

void resetWorldForDrawing() {
    for (int i = 0; i < ENEMY_POOL_SIZE; i++)
        enemies[i] = Enemy{}, enemies[i].slot = i;
    for (int i = 0; i < SHOT_POOL_SIZE; i++)
        shots[i] = Shot{}, shots[i].slot = i;
    for (int i = 0; i < ANIM_POOL_SIZE; i++)
        anims[i] = Animation{}, anims[i].slot = i;
    // Records are put in place by hand here, not handed out: any slot may be in use.
    for (FreeStack* stack : {&animStack, &shotStack, &enmyStack})
        stack->lowestHanded = 0;
    const int bx[4] = {183, 263, 337, 417};
    for (int b = 0; b < 4; b++) {
        buildingX[b] = bx[b];
        buildingFloors[b] = buildingStartFloors[b] = 5;
    }
    const int tx[11] = {263, 223, 183, 143, 103, 63, 23, 0, 0, 0, 0};
    const int ty[11] = {131, 131, 131, 131, 131, 131, 131, 91, 51, 11, 0};
    for (int i = 0; i < 11; i++)
        tunnelX[i] = tx[i], tunnelY[i] = ty[i];
    leftTunnelBroken = rightTunnelBroken = 0;
    for (int i = 0; i < STAR_COUNT; i++) {
        Star& s = stars[i];
        s.x = s.drawnX = static_cast<float>((i * 37) % 640) + 0.25f;
        s.y = s.drawnY = static_cast<float>((i * 53) % 261);
        s.colour = 16 + i % 10;
        s.speed = 0.1f * static_cast<float>(1 + i % 20);
    }
    leftCannon = Cannon{25, 295, true, 0, 0, 0, 0, 0};
    rightCannon = Cannon{614, 295, true, 0, 0, 0, 0, 0};
    wave = 1;
    wavePause = 0;
    gameOver = gameWon = false;
    score = shownScore = 0;
    STK = MTK = BTK = SOS = MOS = BOS = 0;
    buildingBonus = accuracyBonus = 0;
    accuracy = 0;
    difficulty = 1;
    debugMode = false;
    screenshotRequested = false;
    fullRedrawRequested = true;
    buildingsChanged = tunnelChanged = false;
}

namespace {
void drawCentred(BITMAP* target, int frame, int x, int y, int slot) {
    BITMAP* pic = FRAME_BITMAP(frame);
    draw_sprite(target, pic, x - pic->w / 2, y - pic->h / 2);
    if (debugMode) textprintf_ex(target, font, x, y, 15, -1, "%i", slot);
}
} // namespace

void composeFromScratch(BITMAP* target) {
    blit(FRAME_BITMAP(OBJ_GAME_BACKGROUND), target, 0, 0, 0, 0, 640, 480);
    draw_sprite(target, FRAME_BITMAP(OBJ_GROUND), 0, 300);
    draw_sprite_h_flip(target, FRAME_BITMAP(OBJ_GROUND), 320, 300);
    for (int b = 0; b < 4; b++)
        drawBuilding(target, b);
    drawTunnelDamage(target);
    for (const Star& s : stars)
        putpixel(target, static_cast<int>(s.x), static_cast<int>(s.y), s.colour);
    BITMAP* barrel = FRAME_BITMAP(OBJ_BARREL);
    if (leftCannon.alive)
        portablePivotSprite(target, barrel, leftCannon.x, leftCannon.y, 0, 3,
                            ftofix(256.0f - leftCannon.deg * 128.0f / 180.0f));
    if (rightCannon.alive)
        portablePivotSprite(target, barrel, rightCannon.x, rightCannon.y, 0, 3,
                            ftofix(rightCannon.deg * 128.0f / 180.0f + 128.0f));
    BITMAP* body = FRAME_BITMAP(OBJ_CANNON_BODY);
    if (leftCannon.alive) draw_sprite(target, body, leftCannon.x - 25, leftCannon.y - 15);
    if (rightCannon.alive) draw_sprite_h_flip(target, body, rightCannon.x - 14, rightCannon.y - 15);
    for (const Enemy& e : enemies)
        if (e.active)
            drawCentred(target, e.anim.frame, static_cast<int>(e.x), static_cast<int>(e.y), e.slot);
    for (const Shot& s : shots)
        if (s.active)
            drawCentred(target, s.anim.frame, static_cast<int>(s.x), static_cast<int>(s.y), s.slot);
    for (int i = 0; i < ANIM_POOL_SIZE; i++)
        if (anims[i].active) drawCentred(target, anims[i].frame, animX[i], animY[i], anims[i].slot);
    // The display and the overlay draw into backbuffer by design; lend them the target.
    BITMAP* saved = backbuffer;
    backbuffer = target;
    drawHud();
    if (debugMode) drawDebugOverlay();
    backbuffer = saved;
}

ObjectSwap::ObjectSwap(int index, BITMAP* replacement)
    : index_(index), saved_(gameData[index].dat), replacement_(replacement) {
    gameData[index].dat = replacement;
    forgetFlippedPictures();
}

ObjectSwap::~ObjectSwap() {
    gameData[index_].dat = saved_;
    destroy_bitmap(replacement_);
    forgetFlippedPictures();
}

BITMAP* noiseBitmap(int w, int h, unsigned seed, int holePercent) {
    BITMAP* b = create_bitmap(w, h);
    unsigned state = seed;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            state = state * 1103515245u + 12345u;
            unsigned r = state >> 16;
            int c = static_cast<int>(r % 100) < holePercent ? 0 : 1 + static_cast<int>(r % 255);
            putpixel(b, x, y, c);
        }
    return b;
}

// Two 8-bit memory bitmaps of one size are equal when their rows are the same bytes: the tests
// compare whole frames thousands of times, and pixel by pixel that was most of their time (under
// qemu most of the unit suite's). Any difference is counted and placed pixel by pixel.
static bool sameRows(BITMAP* a, BITMAP* b) {
    if (!is_memory_bitmap(a) || !is_memory_bitmap(b) || bitmap_color_depth(a) != 8 ||
        bitmap_color_depth(b) != 8 || a->w != b->w || a->h != b->h)
        return false;
    for (int y = 0; y < a->h; y++)
        if (std::memcmp(a->line[y], b->line[y], a->w) != 0) return false;
    return true;
}

std::string compareBitmaps(BITMAP* actual, BITMAP* expected) {
    if (sameRows(actual, expected)) return "";
    int differing = 0, fx = -1, fy = -1, fa = 0, fe = 0;
    for (int y = 0; y < expected->h; y++)
        for (int x = 0; x < expected->w; x++) {
            int a = getpixel(actual, x, y), e = getpixel(expected, x, y);
            if (a == e) continue;
            if (differing++ == 0) fx = x, fy = y, fa = a, fe = e;
        }
    if (differing == 0) return "";
    char buf[160];
    std::snprintf(buf, sizeof buf, "%d pixels differ, first at (%d, %d): %d instead of %d",
                  differing, fx, fy, fa, fe);
    return buf;
}

int countNot(BITMAP* b, int x0, int y0, int x1, int y1, int colour) {
    int n = 0;
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
            if (getpixel(b, x, y) != colour) n++;
    return n;
}

} // namespace rendertest
