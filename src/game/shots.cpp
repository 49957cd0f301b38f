// One tick of a shot's flight: falling, moving, its collision tests, its animation, leaving
// the screen and the trails of falling debris.
#include "game/shots.h"

#include <allegro.h>

#include <array>
#include <cstdio>
#include <cstdlib>

#include "frame/objects.h"
#include "frame/settings.h"
#include "frame/resources.h"
#include "game/anim_step.h"
#include "game/collisions.h"
#include "game/random.h"
#include "game/target_boxes.h"
#include "game/world.h"

namespace {

// The saucers and bombs a shell may hit, with their boxes, gathered at the first shell test of
// a pass (or of a lone update) from the pool as it stands then. Saucers do not move during the
// pass, and only a bomb's own update moves it, which refreshes its entry; a bomb launched since
// the gathering makes the lists stale. An entry whose occupant was destroyed or replaced since
// is looked at afresh before any hit test. The sanitizer build checks these assumptions.
TargetBoxes saucerBoxes;
TargetBoxes bombBoxes;
int bombEntry[SHOT_POOL_SIZE]; // a slot's entry in bombBoxes, or -1
unsigned gatheredPass = 0;     // the pass the lists belong to; 0: none
unsigned gatheredLaunches = 0; // bombLaunches when they were gathered

// Half sizes of the frames met in the current pass, read from their bitmaps at first use: the
// shells meet the same few bomb and saucer frames hundreds of times a tick, and a flat table
// is one read where the datafile costs three in a row. The datafile does not change during a
// pass; a new pass reads every frame afresh. Pass number 0 means no pass is under way.
struct Halves {
    unsigned pass;
    int w, h;
};
std::array<Halves, OBJ_COUNT> frameHalves{};
unsigned passNumber = 0;
unsigned lastPass = 0;

// A shot or saucer as the overlap test's first step sees it: centre and half sizes of its
// current frame.
struct Reach {
    float x, y;
    int halfW, halfH;
};

// The frame's half sizes from its bitmap, kept for the rest of the pass when one is under way.
Reach readReach(float x, float y, int frame) {
    const BITMAP* b = FRAME_BITMAP(frame);
    const Reach r{x, y, b->w / 2, b->h / 2};
    if (passNumber != 0 && frame >= 0 && frame < OBJ_COUNT)
        frameHalves[frame] = {passNumber, r.halfW, r.halfH};
    return r;
}

inline Reach reachOf(float x, float y, int frame) {
    if (passNumber != 0 && frame >= 0 && frame < OBJ_COUNT) {
        const Halves& k = frameHalves[frame];
        if (k.pass == passNumber) return {x, y, k.w, k.h};
    }
    return readReach(x, y, frame);
}

// The same integer box rejection spritesOverlap starts with: when it holds, the hit test
// cannot hit, so it is not worth a call.
bool farApart(const Reach& a, const Reach& b) {
    const int dx = static_cast<int>(b.x - a.x);
    const int dy = static_cast<int>(b.y - a.y);
    return std::abs(dx) > a.halfW + b.halfW || std::abs(dy) > a.halfH + b.halfH;
}

void gatherTargets() {
    saucerBoxes.clear();
    for (int i = 0; i < ENEMY_POOL_SIZE; i++) {
        const Enemy& e = enemies[i];
        if (!shellCanHit(e)) continue;
        const Reach r = reachOf(e.x, e.y, e.anim.frame);
        saucerBoxes.add(i, r.x, r.y, r.halfW, r.halfH);
    }
    bombBoxes.clear();
    for (int j = 0; j < SHOT_POOL_SIZE; j++) {
        const Shot& o = shots[j];
        bombEntry[j] = -1;
        if (!shellCanHit(o)) continue;
        const Reach r = reachOf(o.x, o.y, o.anim.frame);
        bombEntry[j] = bombBoxes.add(j, r.x, r.y, r.halfW, r.halfH);
    }
    gatheredPass = passNumber;
    gatheredLaunches = bombLaunches;
}

bool listsCurrent() {
    return passNumber != 0 && gatheredPass == passNumber && gatheredLaunches == bombLaunches;
}

#ifdef ZARNOK_CHECK_SHOT_PASS
[[noreturn]] void assumptionBroken(const char* what, int slot) {
    std::fprintf(stderr, "shot pass: %s (slot %d)\n", what, slot);
    std::abort();
}

// The lists must agree with the pools wherever a hit test could follow: every saucer and bomb a
// shell may hit is listed where it stands now.
void checkLists() {
    for (int k = 0; k < saucerBoxes.count; k++) {
        const Enemy& e = enemies[saucerBoxes.index[k]];
        if (shellCanHit(e) && (saucerBoxes.x[k] != e.x || saucerBoxes.y[k] != e.y))
            assumptionBroken("a saucer moved during the pass", saucerBoxes.index[k]);
    }
    for (int i = 0; i < ENEMY_POOL_SIZE; i++) {
        bool listed = false;
        for (int k = 0; k < saucerBoxes.count; k++)
            listed = listed || saucerBoxes.index[k] == i;
        if (shellCanHit(enemies[i]) && !listed)
            assumptionBroken("a saucer took off during the pass", i);
    }
    for (int j = 0; j < SHOT_POOL_SIZE; j++) {
        const Shot& o = shots[j];
        if (!shellCanHit(o)) continue;
        const int k = bombEntry[j];
        if (k < 0) assumptionBroken("a bomb missing from the list", j);
        if (bombBoxes.x[k] != o.x || bombBoxes.y[k] != o.y)
            assumptionBroken("a bomb moved outside its own update", j);
    }
}
#endif

// A bomb slot's entry follows the slot's update: its move and its new frame.
void refreshBombEntry(int slot, const Reach& r) {
    if (gatheredPass == 0 || !listsCurrent()) return;
    const int k = bombEntry[slot];
    if (k >= 0) bombBoxes.set(k, r.x, r.y, r.halfW, r.halfH);
}

// The shell's tests against saucers 0..24, then bombs in slot order, exactly as the hit tests
// would run them one by one; the boxes only spare the calls whose integer rejection holds. A
// hit can hand the slot to debris, which carries on with the remaining tests, so the
// occupant's reach is read afresh, and the rest marked again, after every call that may have
// hit.
void testShell(const Shot& s, int slot, const HitTargets& may) {
    if (!listsCurrent()) gatherTargets();
#ifdef ZARNOK_CHECK_SHOT_PASS
    checkLists();
#endif
    Reach me = reachOf(s.x, s.y, s.anim.frame);
    if (may.saucers) saucerBoxes.markNear(0, me.x, me.y, me.halfW, me.halfH);
    for (int k = may.saucers ? saucerBoxes.nextNear(0) : saucerBoxes.count;
         k < saucerBoxes.count && s.active; k = saucerBoxes.nextNear(k + 1)) {
        const int i = saucerBoxes.index[k];
        if (!shellCanHit(enemies[i])) continue;
        hitTestShellSaucer(slot, i);
        if (!s.active) break;
        me = reachOf(s.x, s.y, s.anim.frame);
        saucerBoxes.markNear(k + 1, me.x, me.y, me.halfW, me.halfH);
    }
    if (!s.active || !may.bombs) return;
    bombBoxes.markNear(0, me.x, me.y, me.halfW, me.halfH);
    for (int k = bombBoxes.nextNear(0); k < bombBoxes.count && s.active;
         k = bombBoxes.nextNear(k + 1)) {
        const int j = bombBoxes.index[k];
        const Shot& o = shots[j];
        if (!shellCanHit(o) || farApart(me, reachOf(o.x, o.y, o.anim.frame))) continue;
        hitTestShellBomb(slot, j);
        if (!s.active) break;
        me = reachOf(s.x, s.y, s.anim.frame);
        bombBoxes.markNear(k + 1, me.x, me.y, me.halfW, me.halfH);
    }
}

} // namespace

void updateShots() {
    lastPass = lastPass + 1 == 0 ? 1 : lastPass + 1;
    passNumber = lastPass;
    for (Shot& s : shots)
        s.update();
    passNumber = 0;
}

// A hit removes this shot and may hand its slot straight to the first piece of debris; the
// rest of the update then carries on with that new occupant, as the pool dictates.
void Shot::update() {
    if (!active) return;

    // Worked on in locals: storing dirY and reading it back at once with its neighbours costs a
    // stall on every shot. The sums are the same, in the same order.
    float fall = dirY;
    if (type == SHOT_DEBRIS) fall += GRAVITY;
    if (kind == KIND_BOMB) fall += GRAVITY;
    if (type == SHOT_SHELL && jokeMode) fall += GRAVITY;
    if (fall >= MAX_FALL) fall = MAX_FALL;

    x += dirX * speed;
    y += fall * speed;
    dirY = fall;

    const HitTargets may = hitTargetsOf(kind, jokeMode);
    if (may.saucers || may.bombs) testShell(*this, slot, may);
    if (may.buildings && active) hitTestBuildings(slot);
    if (may.tunnels) hitTestTunnel(slot);

    const Reach picture = reachOf(x, y, stepAnimation(anim));
    refreshBombEntry(slot, picture);
    const int hw = picture.halfW;
    const int hh = picture.halfH;
    if (active && (x + hw <= 0 || x - hw >= 639 || y + hh <= 0 || y - hh >= 479)) {
        active = false;
        releaseShot(slot);
    }

    if (active && isDebrisKind(kind)) {
        int px = static_cast<int>(x);
        int py = static_cast<int>(y);
        if (randomBelowFast<4>() == 0) spawnAnim(px, py, OBJ_TRAIL, OBJ_TRAIL_COUNT, MODE_ONCE, 2);
        if (randomBelowFast<10>() == 0)
            spawnAnim(px, py, OBJ_TRAIL_RARE, OBJ_TRAIL_RARE_COUNT, MODE_ONCE, 5);
    }
}
