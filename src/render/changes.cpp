// What changed since the last frame; see changes.h.
#include "render/changes.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "game/world.h"
#include "render/cannon_draw.h"
#include "render/sprites.h"

namespace {

// Two boxes for every piece, and the pointer's two.
constexpr int MOST_BOXES =
    2 * (ENEMY_POOL_SIZE + SHOT_POOL_SIZE + ANIM_POOL_SIZE + STAR_COUNT + 2 + HUD_PIECE_COUNT + 1);
std::array<Box, MOST_BOXES> boxes;
int boxCount = 0;

// What the last frame drew, where the records' own drawing fields do not say it.
std::array<CannonLook, 2> lastLooks;
std::array<HudMark, HUD_PIECE_COUNT> lastHud;
std::array<int, STAR_COUNT> lastStarColours;

void list(const Box& b) {
    if (!b.empty()) boxes[boxCount++] = b;
}

// A piece that was drawn in `was` and is drawn in `now` (either empty where it is not drawn). A
// picture that moved a little goes to the window as one box.
void changed(const Box& was, const Box& now) {
    if (!overlap(was, now).empty()) {
        list(onScreen(around(was, now)));
        return;
    }
    list(onScreen(was));
    list(onScreen(now));
}

// Shots and saucers: float positions, the frame in their sequencer.
template <class Record> void compareMoving(const Record& r) {
    if (!r.drawn && !r.active) return;
    if (r.drawn && r.active && r.drawnFrame == r.anim.frame && r.drawnX == r.x && r.drawnY == r.y)
        return;
    changed(r.drawn ? erasedSpriteBox(r.drawnFrame, r.drawnX, r.drawnY) : Box{},
            r.active ? drawnSpriteBox(r.anim.frame, static_cast<int>(r.x), static_cast<int>(r.y))
                     : Box{});
}

void compareAnimation(int i) {
    const Animation& a = anims[i];
    if (!a.drawn && !a.active) return;
    if (a.drawn && a.active && a.drawnFrame == a.frame && a.drawnX == animX[i] &&
        a.drawnY == animY[i])
        return;
    changed(a.drawn ? drawnSpriteBox(a.drawnFrame, a.drawnX, a.drawnY) : Box{},
            a.active ? drawnSpriteBox(a.frame, animX[i], animY[i]) : Box{});
}

// A star drifts a pixel or two between ticks: its old and new pixel then go as one small box.
void compareStar(int i) {
    const Star& s = stars[i];
    const int x = static_cast<int>(s.x), y = static_cast<int>(s.y);
    const int wasX = static_cast<int>(s.drawnX), wasY = static_cast<int>(s.drawnY);
    if (x == wasX && y == wasY && s.colour == lastStarColours[i]) return;
    if (std::abs(x - wasX) <= 2 && std::abs(y - wasY) <= 2) {
        list(onScreen(
            {std::min(x, wasX), std::min(y, wasY), std::max(x, wasX) + 1, std::max(y, wasY) + 1}));
        return;
    }
    list(onScreen(boxAt(wasX, wasY, 1, 1)));
    list(onScreen(boxAt(x, y, 1, 1)));
}

void compareCannon(Side side) {
    const CannonLook now = cannonLook(side), was = lastLooks[static_cast<int>(side)];
    if (now.alive != was.alive)
        list(cannonBox(side));
    else if (now.alive && now.angle != was.angle)
        list(barrelBox(side));
}

void compareHud() {
    HudMark now[HUD_PIECE_COUNT];
    markHud(now);
    for (int i = 0; i < HUD_PIECE_COUNT; i++) {
        const HudMark& was = lastHud[i];
        if (!was.shown && !now[i].shown) continue;
        if (was.shown && was == now[i]) continue;
        changed(was.shown ? boxOf(was.box) : Box{}, now[i].shown ? boxOf(now[i].box) : Box{});
    }
}

} // namespace

bool findChanges() {
    boxCount = 0;
    for (int i = 0; i < STAR_COUNT; i++)
        compareStar(i);
    compareCannon(Side::Left);
    compareCannon(Side::Right);
    for (const Enemy& e : enemies)
        compareMoving(e);
    for (const Shot& s : shots)
        compareMoving(s);
    for (int i = 0; i < ANIM_POOL_SIZE; i++)
        compareAnimation(i);
    compareHud();
    return boxCount > 0;
}

void addMove(const Box& was, const Box& now) {
    changed(was, now);
}

const Box* changedBoxes() {
    return boxes.data();
}

int changedBoxCount() {
    return boxCount;
}

const HudMark* lastHudMarks() {
    return lastHud.data();
}

void rememberLooks() {
    lastLooks = {cannonLook(Side::Left), cannonLook(Side::Right)};
    markHud(lastHud.data());
    for (int i = 0; i < STAR_COUNT; i++)
        lastStarColours[i] = stars[i].colour;
}
