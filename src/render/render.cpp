// The game screen with dirty rectangles: restoreArea holds the backdrop and the city as it
// stands; every frame copies back only what moved last frame, then draws everything again.
#include "render/render.h"

#include "frame/objects.h"
#include "frame/startup.h"
#include "game/cannons.h"
#include "game/collisions.h"
#include "game/world.h"
#include "render/debug_overlay.h"
#include "render/fast_draw.h"
#include "render/hud.h"
#include "render/hud_texts.h"
#include "screens/menu.h"

bool fullRedrawRequested = false;
bool erasePass = false;

namespace {

constexpr int SCREEN_W_PX = 640;
constexpr int SCREEN_H_PX = 480;
constexpr int GROUND_Y = 300;
constexpr int CANNON_BOX_W = 110;
constexpr int CANNON_BOX_H = 50;
constexpr int HEAT_BOX_W = 4;
constexpr int BARREL_PIVOT_X = 0;
constexpr int BARREL_PIVOT_Y = 3;
constexpr int HEAT_BAR_W = 5;

// The right cannon's body, turned round once at start-up instead of in every frame.
BITMAP* flippedBody = nullptr;

// What the last frame drew besides the records and the stars, so that an ordinary frame erases
// only what will not be drawn again the same way: a barrel that turned, a cannon that went,
// a text whose words changed. Everything drawn is drawn again in every frame on top of the
// erased picture, so a pixel that the new frame covers with the very same picture needs no
// copy from the static layer first.
struct CannonLook {
    bool alive;
    fixed angle;
    bool operator==(const CannonLook&) const = default;
};
CannonLook lastLeft{}, lastRight{};
HudTextMark lastTexts[HUD_TEXT_COUNT];
// False after a frame with the debug overlay, which no list holds: the next ordinary frame then
// copies back every area the display and the cannons may use.
bool lastFrameKnown = false;

void restore(int x, int y, int w, int h) {
    copyArea(restoreArea, backbuffer, x, y, w, h);
}
void restore(const ScreenArea& a) {
    restore(a.x0, a.y0, a.x1 - a.x0 + 1, a.y1 - a.y0 + 1);
}

void copyBackdrop() {
    copyArea(FRAME_BITMAP(OBJ_GAME_BACKGROUND), restoreArea, 0, 0, SCREEN_W_PX, SCREEN_H_PX);
}

// Binary angles: 256 to the full turn, clockwise on screen; the barrel picture points right.
CannonLook leftLook() {
    return {leftCannon.alive, ftofix(256.0f - leftCannon.deg * 128.0f / 180.0f)};
}
CannonLook rightLook() {
    return {rightCannon.alive, ftofix(rightCannon.deg * 128.0f / 180.0f + 128.0f)};
}

// Only the band from the cannons down changes with the city; the sky above is kept.
void rebuildStaticLayer() {
    BITMAP* ground = FRAME_BITMAP(OBJ_GROUND);
    int top = leftCannon.y;
    copyArea(FRAME_BITMAP(OBJ_GAME_BACKGROUND), restoreArea, 0, top, SCREEN_W_PX,
             SCREEN_H_PX - top);
    drawMasked(restoreArea, ground, 0, GROUND_Y);
    draw_sprite_h_flip(restoreArea, ground, 320, GROUND_Y);
    for (int b = 0; b < 4; b++)
        drawBuilding(restoreArea, b);
    drawTunnelDamage(restoreArea);
    copyArea(restoreArea, backbuffer, 0, 0, SCREEN_W_PX, SCREEN_H_PX);
}

void restoreCannonBoxes() {
    restore(0, leftCannon.y - 40, CANNON_BOX_W, CANNON_BOX_H);
    restore(540, rightCannon.y - 40, CANNON_BOX_W, CANNON_BOX_H);
}

// The display's areas: only texts that changed or went, unless the last frame is not known.
void restoreHudTexts() {
    HudTextMark now[HUD_TEXT_COUNT];
    layoutHud();
    markHudTexts(now);
    for (int i = 0; i < HUD_TEXT_COUNT; i++) {
        const HudTextMark& was = lastTexts[i];
        bool same = now[i].shown && now[i].version == was.version;
        if (was.shown && !same && was.box.x1 >= was.box.x0)
            restore(was.box.x0, was.box.y0, was.box.x1 - was.box.x0 + 1,
                    was.box.y1 - was.box.y0 + 1);
    }
}

void eraseLastFrame() {
    for (Enemy& e : enemies)
        e.eraseSprite(restoreArea, backbuffer);
    for (Shot& s : shots)
        s.eraseSprite(restoreArea, backbuffer);
    for (Animation& a : anims)
        a.eraseSprite(restoreArea, backbuffer);
    // The whole of both heat bars: at most HEAT_MAX + 1 rows from 20 above the pivot up.
    int barH = static_cast<int>(HEAT_MAX) + 1;
    restore(leftCannon.x - 15, leftCannon.y - 20 - barH + 1, HEAT_BAR_W, barH);
    restore(rightCannon.x + 15, rightCannon.y - 20 - barH + 1, HEAT_BAR_W, barH);
    eraseStars(backbuffer, restoreArea);

    if (!lastFrameKnown) {
        restoreCannonBoxes();
        restore(hudStripArea());
        // Between waves the messages stand in the box and are drawn over themselves each frame.
        if (wavePause == 0) restore(messageBoxArea());
        return;
    }
    if (!(leftLook() == lastLeft) || !(rightLook() == lastRight)) restoreCannonBoxes();
    restoreHudTexts();
}

void drawCannons() {
    BITMAP* barrel = FRAME_BITMAP(OBJ_BARREL);
    BITMAP* body = FRAME_BITMAP(OBJ_CANNON_BODY);
    lastLeft = leftLook();
    lastRight = rightLook();
    if (leftCannon.alive)
        pivot_sprite(backbuffer, barrel, leftCannon.x, leftCannon.y, BARREL_PIVOT_X, BARREL_PIVOT_Y,
                     lastLeft.angle);
    if (rightCannon.alive)
        pivot_sprite(backbuffer, barrel, rightCannon.x, rightCannon.y, BARREL_PIVOT_X,
                     BARREL_PIVOT_Y, lastRight.angle);
    if (leftCannon.alive) drawMasked(backbuffer, body, leftCannon.x - 25, leftCannon.y - 15);
    if (rightCannon.alive)
        drawMasked(backbuffer, flippedBody, rightCannon.x - 14, rightCannon.y - 15);
}

} // namespace

void prepareRenderCaches() {
    prepareHudTexts();
    if (flippedBody) return;
    BITMAP* body = FRAME_BITMAP(OBJ_CANNON_BODY);
    flippedBody = create_bitmap_ex(8, body->w, body->h);
    clear_to_color(flippedBody, 0);
    draw_sprite_h_flip(flippedBody, body, 0, 0);
}

void renderFrame() {
    if (!flippedBody) prepareRenderCaches(); // the game prepares them at start-up
    erasePass = true;
    show_mouse(nullptr);

    if (fullRedrawRequested) {
        copyBackdrop();
        erasePass = false;
        buildingsChanged = tunnelChanged = true;
        fullRedrawRequested = false;
    }
    if (debugMode) {
        copyBackdrop();
        buildingsChanged = tunnelChanged = true;
    }
    if (buildingsChanged || tunnelChanged) {
        rebuildStaticLayer();
        erasePass = false;
        buildingsChanged = tunnelChanged = false;
    }
    if (erasePass) eraseLastFrame();

    drawStars(backbuffer);
    drawCannons();
    for (Enemy& e : enemies)
        e.drawSprite(backbuffer);
    for (Shot& s : shots)
        s.drawSprite(backbuffer);
    for (int i = 0; i < ANIM_POOL_SIZE; i++)
        anims[i].drawSprite(backbuffer, animX[i], animY[i]);
    drawHud();
    markHudTexts(lastTexts);
    lastFrameKnown = !debugMode;
    if (debugMode) drawDebugOverlay();

    show_mouse(backbuffer);
    if (screenshotRequested) writeScreenshot();

    acquire_bitmap(screen);
    blit(backbuffer, screen, 0, 0, 0, 0, SCREEN_W_PX, SCREEN_H_PX);
    release_bitmap(screen);
}
