// Drawing and erasing of the moving pictures. Each record remembers where and which frame it
// was drawn so that the next frame can copy exactly that rectangle back from the static layer.
#include <allegro.h>

#include <cstdio>

#include "frame/check.h"
#include "frame/objects.h"
#include "frame/resources.h"
#include "frame/settings.h"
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

// Whether `outer` holds every pixel of `inner` that lies on the screen.
[[maybe_unused]] bool coversOnScreen(const Box& outer, const Box& inner) {
    const Box b = onScreen(inner);
    return b.empty() || overlap(outer, b) == b;
}

// Copies the rectangle erased for a picture drawn in `drawnBox` back from the static layer.
void eraseBox(BITMAP* source, BITMAP* target, const Box& erased,
              [[maybe_unused]] const Box& drawnBox) {
    ZARNOK_CHECK(coversOnScreen(erased, drawnBox)); // or the picture's edge would stay behind
    copyArea(source, target, erased);
}

// Shared by Shot and Enemy, whose positions are floats and whose frame is that of their
// embedded sequencer.
template <typename Record> void drawMoving(Record& r, BITMAP* target) {
    if (!r.active) return;
    r.drawn = true;
    r.drawnX = r.x;
    r.drawnY = r.y;
    r.drawnFrame = r.anim.frame;
    drawCentred(target, r.drawnFrame, static_cast<int>(r.x), static_cast<int>(r.y), r.slot);
}

template <typename Record> void eraseMoving(Record& r, BITMAP* source, BITMAP* target) {
    if (!r.drawn) return;
    eraseBox(source, target, erasedSpriteBox(r.drawnFrame, r.drawnX, r.drawnY),
             drawnSpriteBox(r.drawnFrame, static_cast<int>(r.drawnX), static_cast<int>(r.drawnY)));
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
    if (!active) return;
    drawn = true;
    drawnX = x;
    drawnY = y;
    drawnFrame = frame;
    drawCentred(target, drawnFrame, x, y, slot);
}

void Animation::eraseSprite(BITMAP* source, BITMAP* target) {
    if (!drawn) return;
    const Box box = drawnSpriteBox(drawnFrame, drawnX, drawnY);
    eraseBox(source, target, box, box);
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
