// The game screen with dirty rectangles: restoreArea holds the backdrop and the city as it
// stands; every frame copies back only what moved last frame, then draws everything again.
#include "render/render.h"

#include "frame/objects.h"
#include "frame/startup.h"
#include "game/cannons.h"
#include "game/collisions.h"
#include "game/world.h"
#include "render/debug_overlay.h"
#include "render/hud.h"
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

void restore(int x, int y, int w, int h) {
    blit(restoreArea, backbuffer, x, y, x, y, w, h);
}
void restore(const ScreenArea& a) {
    restore(a.x0, a.y0, a.x1 - a.x0 + 1, a.y1 - a.y0 + 1);
}

void copyBackdrop() {
    blit(FRAME_BITMAP(OBJ_GAME_BACKGROUND), restoreArea, 0, 0, 0, 0, SCREEN_W_PX, SCREEN_H_PX);
}

// Only the band from the cannons down changes with the city; the sky above is kept.
void rebuildStaticLayer() {
    BITMAP* ground = FRAME_BITMAP(OBJ_GROUND);
    int top = leftCannon.y;
    blit(FRAME_BITMAP(OBJ_GAME_BACKGROUND), restoreArea, 0, top, 0, top, SCREEN_W_PX,
         SCREEN_H_PX - top);
    draw_sprite(restoreArea, ground, 0, GROUND_Y);
    draw_sprite_h_flip(restoreArea, ground, 320, GROUND_Y);
    for (int b = 0; b < 4; b++)
        drawBuilding(restoreArea, b);
    drawTunnelDamage(restoreArea);
    blit(restoreArea, backbuffer, 0, 0, 0, 0, SCREEN_W_PX, SCREEN_H_PX);
}

void eraseLastFrame() {
    int heatBoxH = static_cast<int>(HEAT_MAX);
    restore(0, leftCannon.y - 40, CANNON_BOX_W, CANNON_BOX_H);
    restore(540, rightCannon.y - 40, CANNON_BOX_W, CANNON_BOX_H);
    for (Enemy& e : enemies)
        e.eraseSprite(restoreArea, backbuffer);
    for (Shot& s : shots)
        s.eraseSprite(restoreArea, backbuffer);
    for (Animation& a : anims)
        a.eraseSprite(restoreArea, backbuffer);
    restore(hudStripArea());
    // Between waves the messages stand in the box and are drawn over themselves each frame.
    if (wavePause == 0) restore(messageBoxArea());
    restore(leftCannon.x - 15, leftCannon.y - heatBoxH * 2, HEAT_BOX_W, heatBoxH);
    restore(rightCannon.x + 15, rightCannon.y - heatBoxH * 2, HEAT_BOX_W, heatBoxH);
    eraseStars(backbuffer, restoreArea);
}

// Binary angles: 256 to the full turn, clockwise on screen; the barrel picture points right.
void drawCannons() {
    BITMAP* barrel = FRAME_BITMAP(OBJ_BARREL);
    BITMAP* body = FRAME_BITMAP(OBJ_CANNON_BODY);
    if (leftCannon.alive) {
        double a = 256.0f - leftCannon.deg * 128.0f / 180.0f;
        pivot_sprite(backbuffer, barrel, leftCannon.x, leftCannon.y, BARREL_PIVOT_X, BARREL_PIVOT_Y,
                     ftofix(a));
    }
    if (rightCannon.alive) {
        double a = rightCannon.deg * 128.0f / 180.0f + 128.0f;
        pivot_sprite(backbuffer, barrel, rightCannon.x, rightCannon.y, BARREL_PIVOT_X,
                     BARREL_PIVOT_Y, ftofix(a));
    }
    if (leftCannon.alive) draw_sprite(backbuffer, body, leftCannon.x - 25, leftCannon.y - 15);
    if (rightCannon.alive)
        draw_sprite_h_flip(backbuffer, body, rightCannon.x - 14, rightCannon.y - 15);
}

} // namespace

void renderFrame() {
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
    if (debugMode) drawDebugOverlay();

    show_mouse(backbuffer);
    if (screenshotRequested) writeScreenshot();

    acquire_bitmap(screen);
    blit(backbuffer, screen, 0, 0, 0, 0, SCREEN_W_PX, SCREEN_H_PX);
    release_bitmap(screen);
}
