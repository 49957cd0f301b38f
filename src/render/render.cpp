// The game screen with dirty rectangles: restoreArea holds the backdrop and the city as it
// stands. Every moving thing remembers where it was drawn; a frame copies those rectangles back
// from restoreArea, draws everything at its new place and gives the window what changed.
#include "render/render.h"

#include "frame/objects.h"
#include "frame/resources.h"
#include "frame/settings.h"
#include "game/collisions.h"
#include "game/world.h"
#include "render/cannon_draw.h"
#include "render/changes.h"
#include "render/debug_overlay.h"
#include "render/fast_draw.h"
#include "render/flipped.h"
#include "render/hud.h"
#include "render/hud_texts.h"
#include "render/pointer.h"
#include "render/present.h"

bool erasePass = false;

namespace {

constexpr int SCREEN_W_PX = 640;
constexpr int SCREEN_H_PX = 480;
constexpr int GROUND_Y = 300;

// The last frame drew the debug overlay, which no piece describes: the next one starts afresh.
bool overlayShown = false;

void restore(const Box& b) {
    copyArea(restoreArea, backbuffer, b);
}

void restoreWholeScreen() {
    copyArea(restoreArea, backbuffer, 0, 0, SCREEN_W_PX, SCREEN_H_PX);
}

void copyBackdrop() {
    copyArea(FRAME_BITMAP(OBJ_GAME_BACKGROUND), restoreArea, 0, 0, SCREEN_W_PX, SCREEN_H_PX);
}

// Only the band from the cannons down changes with the city; the sky above is kept.
void rebuildStaticLayer() {
    BITMAP* ground = FRAME_BITMAP(OBJ_GROUND);
    int top = leftCannon.y;
    copyArea(FRAME_BITMAP(OBJ_GAME_BACKGROUND), restoreArea, 0, top, SCREEN_W_PX,
             SCREEN_H_PX - top);
    drawMasked(restoreArea, ground, 0, GROUND_Y);
    drawMasked(restoreArea, flippedPicture(OBJ_GROUND), 320, GROUND_Y);
    for (int b = 0; b < 4; b++)
        drawBuilding(restoreArea, b);
    drawTunnelDamage(restoreArea);
}

// Makes the static layer anew where the game asked for it; true when backbuffer then holds
// all of it, with nothing left to erase.
bool rebuildWhereAsked() {
    bool whole = false;
    if (fullRedrawRequested) {
        copyBackdrop();
        whole = true;
        buildingsChanged = tunnelChanged = true;
        fullRedrawRequested = false;
    }
    if (debugMode) {
        copyBackdrop();
        buildingsChanged = tunnelChanged = true;
    }
    if (buildingsChanged || tunnelChanged) {
        rebuildStaticLayer();
        whole = true;
        buildingsChanged = tunnelChanged = false;
    }
    if (whole) restoreWholeScreen();
    return whole;
}

// Everything the last frame drew, copied back from the static layer; after the debug overlay,
// which no piece describes, the whole screen.
void eraseLastFrame() {
    if (overlayShown) return restoreWholeScreen();
    restore(cannonBox(Side::Left));
    restore(cannonBox(Side::Right));
    for (Enemy& e : enemies)
        e.eraseSprite(restoreArea, backbuffer);
    for (Shot& s : shots)
        s.eraseSprite(restoreArea, backbuffer);
    for (Animation& a : anims)
        a.eraseSprite(restoreArea, backbuffer);
    const HudMark* hud = lastHudMarks();
    for (int i = 0; i < HUD_PIECE_COUNT; i++)
        if (hud[i].shown) restore(onScreen(boxOf(hud[i].box)));
    eraseStars(backbuffer, restoreArea);
}

void drawFrame() {
    drawStars(backbuffer);
    drawBarrel(Side::Left);
    drawBarrel(Side::Right);
    drawBody(Side::Left);
    drawBody(Side::Right);
    for (Enemy& e : enemies)
        e.drawSprite(backbuffer);
    for (Shot& s : shots)
        s.drawSprite(backbuffer);
    for (int i = 0; i < ANIM_POOL_SIZE; i++)
        anims[i].drawSprite(backbuffer, animX[i], animY[i]);
    drawHud();
}

} // namespace

void prepareRenderCaches() {
    prepareHudTexts();
    prepareCannonPictures();
    prepareFlippedPictures();
}

void renderFrame() {
    prepareRenderCaches(); // the game made them at start-up; this then does nothing
    show_mouse(nullptr);   // the menus' pointer, drawn on the screen by Allegro, goes
    const Box pointerWas = takePointerOff();

    erasePass = !rebuildWhereAsked();
    const bool afterOverlay = overlayShown;
    layoutHud();
    // A frame whose world looks as the last one did leaves backbuffer as it is.
    if (!erasePass || afterOverlay || findChanges()) {
        if (erasePass) eraseLastFrame();
        drawFrame();
        rememberLooks();
    }
    overlayShown = debugMode;
    if (debugMode) drawDebugOverlay();

    const Box pointerNow = drawPointer();
    if (screenshotRequested) writeScreenshot();

    if (!erasePass || afterOverlay) {
        presentWhole();
        return;
    }
    if (!(pointerNow == pointerWas)) addMove(pointerWas, pointerNow);
    presentBoxes(changedBoxes(), changedBoxCount());
}
