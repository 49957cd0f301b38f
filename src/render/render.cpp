// The game screen with dirty rectangles: restoreArea holds the backdrop and the city as it
// stands; an ordinary frame copies back from it only what changed since the last frame and
// draws that again (changed_parts.h), other frames rebuild or erase in full.
#include "render/render.h"

#include "frame/objects.h"
#include "frame/settings.h"
#include "frame/resources.h"
#include "game/collisions.h"
#include "game/world.h"
#include "render/cannon_draw.h"
#include "render/changed_parts.h"
#include "render/debug_overlay.h"
#include "render/dirty_tiles.h"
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

void restore(const Box& b) {
    copyArea(restoreArea, backbuffer, b);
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
    copyArea(restoreArea, backbuffer, 0, 0, SCREEN_W_PX, SCREEN_H_PX);
}

// Every area the last frame may have drawn in, for a frame after one whose pieces are not
// known (the debug overlay's).
void eraseEverything() {
    restore(cannonBox(Side::Left));
    restore(cannonBox(Side::Right));
    for (Enemy& e : enemies)
        e.eraseSprite(restoreArea, backbuffer);
    for (Shot& s : shots)
        s.eraseSprite(restoreArea, backbuffer);
    for (Animation& a : anims)
        a.eraseSprite(restoreArea, backbuffer);
    restore(boxOf(hudStripArea()));
    // Between waves the messages stand in the box and are drawn over themselves each frame.
    if (wavePause == 0) restore(boxOf(messageBoxArea()));
    restore(boxOf(heatBarRoom(true)));
    restore(boxOf(heatBarRoom(false)));
    eraseStars(backbuffer, restoreArea);
}

void drawEverything() {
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
    erasePass = true;
    show_mouse(nullptr); // the menus' pointer, drawn on the screen by Allegro, goes
    Box pointerWas = takePointerOff();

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
    bool onlyChanges = erasePass && lastFrameKnown();
    if (onlyChanges) {
        redrawChangedParts(); // after a whole frame, which prepared what it draws with
    } else {
        prepareRenderCaches(); // the game made them at start-up; this then does nothing
        if (erasePass) eraseEverything();
        drawEverything();
        rememberWholeFrame(!debugMode);
    }
    if (debugMode) drawDebugOverlay();

    Box pointerNow = drawPointer();
    if (screenshotRequested) writeScreenshot();

    // The window shows the last frame: it needs what this one drew and where the pointer went.
    if (onlyChanges) {
        DirtyTiles& shown = changedTiles();
        if (!(pointerNow == pointerWas)) {
            shown.add(pointerWas);
            shown.add(pointerNow);
        }
        presentTiles(shown);
    } else {
        presentWhole();
    }
}
