// Drawing and erasing of the moving pictures. Each record remembers where and which frame it
// was drawn so that the next frame can copy exactly that rectangle back from the static layer.
#include <allegro.h>

#include <cstdio>

#include "frame/objects.h"
#include "frame/settings.h"
#include "frame/resources.h"
#include "game/world.h"
#include "render/fast_draw.h"
#include "render/sprites.h"

namespace {

// The position is the centre of the picture.
void drawCentred(BITMAP* target, int frame, int x, int y, int slot) {
    Box at = drawnSpriteBox(frame, x, y);
    drawMasked(target, FRAME_BITMAP(frame), at.x0, at.y0);
    if (debugMode) {
        char number[16];
        std::snprintf(number, sizeof number, "%i", slot);
        textout_ex(target, font, number, x, y, 15, -1);
    }
}

// drawCentred for a picture whose drawn box, cut to the screen, is `shown` (see
// drawSpriteWithin).
void drawCentredWithin(BITMAP* target, int frame, int x, int y, int slot, const Box& shown) {
    if (debugMode) return drawCentred(target, frame, x, y, slot); // with its number
    BITMAP* pic = FRAME_BITMAP(frame);
    copyMaskedWithin(pic, target, shown.x0 - (x - pic->w / 2), shown.y0 - (y - pic->h / 2), shown);
}

// With `shown` (see drawSpriteWithin) through drawCentredWithin, else drawCentred.
void drawCentredIn(BITMAP* target, int frame, int x, int y, int slot, const Box* shown) {
    if (shown)
        drawCentredWithin(target, frame, x, y, slot, *shown);
    else
        drawCentred(target, frame, x, y, slot);
}

// Shared by Shot and Enemy, whose positions are floats and whose frame is that of their
// embedded sequencer; `shown` as for drawSpriteWithin.
template <typename Record> void drawMoving(Record& r, BITMAP* target, const Box* shown = nullptr) {
    if (!r.active) return;
    r.drawn = true;
    r.drawnX = r.x;
    r.drawnY = r.y;
    r.drawnFrame = r.anim.frame;
    drawCentredIn(target, r.drawnFrame, static_cast<int>(r.x), static_cast<int>(r.y), r.slot,
                  shown);
}

void drawAnimation(Animation& a, BITMAP* target, int x, int y, const Box* shown = nullptr) {
    if (!a.active) return;
    a.drawn = true;
    a.drawnX = x;
    a.drawnY = y;
    a.drawnFrame = a.frame;
    drawCentredIn(target, a.drawnFrame, x, y, a.slot, shown);
}

template <typename Record> void eraseMoving(Record& r, BITMAP* source, BITMAP* target) {
    if (!r.drawn) return;
    copyArea(source, target, erasedSpriteBox(r.drawnFrame, r.drawnX, r.drawnY));
    r.drawn = false;
}

} // namespace

Box drawnSpriteBox(int frame, int x, int y) {
    BITMAP* pic = FRAME_BITMAP(frame);
    return boxAt(x - pic->w / 2, y - pic->h / 2, pic->w, pic->h);
}

// Worked out in floats and then truncated, which is not always the drawn box: off the screen's
// left or top edge it may lie a pixel further in, never leaving a drawn pixel out.
Box erasedSpriteBox(int frame, float x, float y) {
    BITMAP* pic = FRAME_BITMAP(frame);
    return boxAt(static_cast<int>(x - pic->w / 2), static_cast<int>(y - pic->h / 2), pic->w,
                 pic->h);
}

void Animation::drawSprite(BITMAP* target, int x, int y) {
    drawAnimation(*this, target, x, y);
}

void Animation::eraseSprite(BITMAP* source, BITMAP* target) {
    if (!drawn) return;
    copyArea(source, target, drawnSpriteBox(drawnFrame, drawnX, drawnY));
    drawn = false;
}

void Shot::drawSprite(BITMAP* target) {
    drawMoving(*this, target);
}
void Shot::eraseSprite(BITMAP* source, BITMAP* target) {
    eraseMoving(*this, source, target);
}
void Enemy::drawSprite(BITMAP* target) {
    drawMoving(*this, target);
}
void Enemy::eraseSprite(BITMAP* source, BITMAP* target) {
    eraseMoving(*this, source, target);
}

void drawSpriteWithin(Shot& r, BITMAP* target, const Box* shown) {
    drawMoving(r, target, shown);
}
void drawSpriteWithin(Enemy& r, BITMAP* target, const Box* shown) {
    drawMoving(r, target, shown);
}
void drawSpriteWithin(Animation& a, BITMAP* target, int x, int y, const Box* shown) {
    drawAnimation(a, target, x, y, shown);
}
