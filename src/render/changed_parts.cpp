// The ordinary frame that redraws only what changed; see changed_parts.h.
#include "render/changed_parts.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdint>

#include "frame/resources.h"
#include "game/world.h"
#include "render/cannon_draw.h"
#include "render/dirty_tiles.h"
#include "render/fast_draw.h"
#include "render/hud.h"
#include "render/sprites.h"
#include "render/stars.h"

namespace {

enum class Kind : std::uint8_t { Cannon, Enemy, Shot, Anim, Hud };

struct Piece {
    Kind kind;
    bool marked;
    std::int16_t index;
    Box was, now; // empty where nothing was or is drawn
};

constexpr int MOST_PIECES = 2 + ENEMY_POOL_SIZE + SHOT_POOL_SIZE + ANIM_POOL_SIZE + HUD_PIECE_COUNT;
std::array<Piece, MOST_PIECES> pieces;
int pieceCount = 0;
int firstHudPiece = 0; // the display's pieces come last
DirtyTiles dirty;
bool anyChanged = false;

// What the last frame drew, where the records' own drawing fields do not say it, and the same
// for this frame, taken once before it is compared and kept after it is drawn.
bool known = false;
std::array<CannonLook, 2> lastLooks, looks;
std::array<Box, 2> lastCannonBoxes, cannonBoxes; // cannonPartBox of the looks
std::array<HudMark, HUD_PIECE_COUNT> lastHud, hud;
std::array<int, STAR_COUNT> lastStarColours;

// The stars are kept apart from the pieces: a hundred of them change every tick, and one that
// did not change lies in a single tile with both its boxes, so it can never mark a tile the
// others have not. The spreading goes over the other pieces alone; a star that stayed is drawn
// again afterwards if its tile was marked. A star's pixels are worked out once, when the stars
// are compared, and the lists carry them on to the drawing.
struct StarDot {
    int index, x, y, colour;
};
// The moved stars to draw (those on the screen, where the bitmaps are written straight to) and
// the numbers of the stayed ones on the screen, both in star order: between ticks every star
// stays, and the frame mostly ends there. Then the stayed ones whose tile is marked, followed by
// one numbered past the last star. The stars are drawn in star order, the two lists
// merged, so that of two stars on one pixel the later one shows, as in a whole frame.
std::array<StarDot, STAR_COUNT> movedStars;
std::array<std::int16_t, STAR_COUNT> stayedStars;
std::array<StarDot, STAR_COUNT + 1> markedStayedStars;
int movedStarCount = 0, stayedStarCount = 0;

void add(Kind kind, int index, bool changed, const Box& was, const Box& now) {
    pieces[pieceCount++] = {kind, changed, static_cast<std::int16_t>(index), was, now};
    if (changed) {
        anyChanged = true;
        dirty.add(was);
        if (!(now == was)) dirty.add(now); // a picture that changed in place marks its box once
    }
}

// What every frame leaves for the next to compare with. A star whose pixel stayed keeps its
// drawing fields: they still name that pixel.
void keepStar(int i) {
    Star& s = stars[i];
    s.drawnX = s.x;
    s.drawnY = s.y;
    lastStarColours[i] = s.colour;
}

bool onTheScreen(int x, int y) {
    return static_cast<unsigned>(x) < 640u && static_cast<unsigned>(y) < 480u;
}

// A moved star's old pixel is restored as soon as it is found: the static layer is ready, and
// the pieces' erasing, which comes later, copies from the same place. `Direct` when both bitmaps
// take pixels on the screen straight to their rows (see takesScreenBoxes), else Allegro's
// clipped pixel calls do it.
template <bool Direct> void restoreStar(BITMAP* target, BITMAP* source, int x, int y) {
    if constexpr (Direct)
        target->line[y][x] = source->line[y][x];
    else
        restoreStarPixel(target, source, x, y);
}

// Built without GCC's packing of neighbouring stores into vector registers (see the
// CMakeLists): for each star's few fields (its dot, its box) it costs more than it saves.
template <bool Direct> void addStars(BITMAP* target, BITMAP* source) {
    // The lists are filled through pointers: a count, short of registers here, went to the stack
    // and back and was scaled to an address for every star.
    StarDot* moved = movedStars.data();
    std::int16_t* stayed = stayedStars.data();
    for (int i = 0; i < STAR_COUNT; i++) {
        Star& s = stars[i];
        const int x = static_cast<int>(s.x), y = static_cast<int>(s.y);
        const int wasX = static_cast<int>(s.drawnX), wasY = static_cast<int>(s.drawnY);
        const StarDot dot{i, x, y, s.colour};
        if (x == wasX && y == wasY && s.colour == lastStarColours[i]) {
            if (onTheScreen(x, y)) *stayed++ = static_cast<std::int16_t>(i);
            continue;
        }
        keepStar(i); // nothing below reads the drawing fields again
        const int left = std::min(x, wasX), right = std::max(x, wasX);
        // Mostly a star drifts along its line by two pixels at most, both of them on the screen:
        // they go to the window as one small box.
        if (y == wasY && right - left <= 2 && static_cast<unsigned>(left) < 638u &&
            static_cast<unsigned>(y) < 480u) {
            restoreStar<Direct>(target, source, wasX, wasY);
            *moved++ = dot;
            dirty.addLoneLine(left, right + 1, y);
            continue;
        }
        anyChanged = true; // wherever the star is drawn now, if anywhere
        const bool wasOn = onTheScreen(wasX, wasY), isOn = onTheScreen(x, y);
        if (!Direct || wasOn) restoreStar<Direct>(target, source, wasX, wasY);
        if (!Direct || isOn) *moved++ = dot;
        if (wasOn && isOn && std::abs(x - wasX) <= 2 && std::abs(y - wasY) <= 2) {
            dirty.addLone({left, std::min(y, wasY), right + 1, std::max(y, wasY) + 1});
            continue;
        }
        if (wasOn) dirty.addPixel(wasX, wasY);
        if (isOn) dirty.addPixel(x, y);
    }
    movedStarCount = static_cast<int>(moved - movedStars.data());
    stayedStarCount = static_cast<int>(stayed - stayedStars.data());
    anyChanged |= movedStarCount > 0;
}

// The stayed stars whose tile is marked.
void markStars() {
    int n = 0;
    for (int k = 0; k < stayedStarCount; k++) {
        const int i = stayedStars[k];
        const Star& s = stars[i];
        const int x = static_cast<int>(s.x), y = static_cast<int>(s.y);
        if (dirty.touchesPixel(x, y)) markedStayedStars[n++] = {i, x, y, s.colour};
    }
    markedStayedStars[n].index = STAR_COUNT;
}

template <bool Direct> void plotStar(BITMAP* target, const StarDot& d) {
    if constexpr (Direct)
        target->line[d.y][d.x] = static_cast<unsigned char>(d.colour);
    else
        plotStarPixel(target, d.x, d.y, d.colour);
}

// The moved stars and the marked stayed ones, in star order.
template <bool Direct> void plotStars(BITMAP* target) {
    // The next stayed star's number is held apart: every pixel written would make the compiler
    // read it back otherwise.
    const StarDot* stayed = markedStayedStars.data();
    int next = stayed->index;
    for (int k = 0; k < movedStarCount; k++) {
        const StarDot& d = movedStars[k];
        for (; next < d.index; next = (++stayed)->index)
            plotStar<Direct>(target, *stayed);
        plotStar<Direct>(target, d);
    }
    for (; next < STAR_COUNT; next = (++stayed)->index)
        plotStar<Direct>(target, *stayed);
}

void addCannons() {
    for (Side side : {Side::Left, Side::Right}) {
        CannonLook was = lastLooks[static_cast<int>(side)];
        CannonLook now = looks[static_cast<int>(side)];
        if (!was.alive && !now.alive) continue;
        add(Kind::Cannon, static_cast<int>(side), !(now == was),
            lastCannonBoxes[static_cast<int>(side)], cannonBoxes[static_cast<int>(side)]);
    }
}

// Shots and saucers: float positions, the frame in their sequencer. Records below the lowest slot
// their pool has handed out have not been in use since a new game, whose first frame was whole.
template <class Record> void addMoving(Kind kind, Record* pool, int from, int count) {
    for (int i = from; i < count; i++) {
        const Record& r = pool[i];
        if (!r.drawn && !r.active) continue;
        bool same = r.drawn && r.active && r.drawnFrame == r.anim.frame && r.drawnX == r.x &&
                    r.drawnY == r.y;
        Box was = r.drawn ? onScreen(erasedSpriteBox(r.drawnFrame, r.drawnX, r.drawnY)) : Box{};
        Box now = r.active ? onScreen(drawnSpriteBox(r.anim.frame, static_cast<int>(r.x),
                                                     static_cast<int>(r.y)))
                           : Box{};
        add(kind, i, !same, was, now);
    }
}

void addAnims() {
    for (int i = animStack.lowestHanded; i < ANIM_POOL_SIZE; i++) {
        const Animation& a = anims[i];
        if (!a.drawn && !a.active) continue;
        bool same = a.drawn && a.active && a.drawnFrame == a.frame && a.drawnX == animX[i] &&
                    a.drawnY == animY[i];
        Box was = a.drawn ? onScreen(drawnSpriteBox(a.drawnFrame, a.drawnX, a.drawnY)) : Box{};
        Box now = a.active ? onScreen(drawnSpriteBox(a.frame, animX[i], animY[i])) : Box{};
        add(Kind::Anim, i, !same, was, now);
    }
}

void addHud() {
    firstHudPiece = pieceCount;
    for (int i = 0; i < HUD_PIECE_COUNT; i++) {
        const HudMark& was = lastHud[i];
        const HudMark& now = hud[i];
        if (!was.shown && !now.shown) continue;
        add(Kind::Hud, i, !(was.shown && was == now), was.shown ? onScreen(boxOf(was.box)) : Box{},
            now.shown ? onScreen(boxOf(now.box)) : Box{});
    }
}

// Marks every piece that touches a marked tile, and its boxes, until nothing more is added.
// An unchanged piece of the display is only pasted again, see draw().
void spread() {
    for (bool grew = true; grew;) {
        grew = false;
        for (int i = 0; i < firstHudPiece; i++) {
            Piece& p = pieces[i];
            if (p.marked || !(dirty.touches(p.was) || dirty.touches(p.now))) continue;
            p.marked = grew = true;
            dirty.add(p.was);
            if (!(p.now == p.was)) dirty.add(p.now); // as an unchanged piece's are
        }
    }
}

// Whether a box cut to the screen lies within the clipping rectangle of `b`: its whole area, the
// screen's size.
bool takesScreenBoxes(BITMAP* b) {
    return plainBitmap(b) && b->w == 640 && b->h == 480 &&
           (!b->clip || (b->cl == 0 && b->ct == 0 && b->cr == 640 && b->cb == 480));
}

// A piece's old box, straight from the static layer: for a sprite the box its own erasing
// would copy, already worked out and cut to the screen. `within` when both bitmaps take such
// boxes as they are.
void erase(const Piece& p, bool within) {
    if (within)
        copyWithin(restoreArea, backbuffer, p.was);
    else
        copyArea(restoreArea, backbuffer, p.was);
    switch (p.kind) {
    case Kind::Enemy:
        enemies[p.index].drawn = false;
        break;
    case Kind::Shot:
        shots[p.index].drawn = false;
        break;
    case Kind::Anim:
        anims[p.index].drawn = false;
        break;
    default:
        break;
    }
}

// In the order of a whole frame after the stars: barrels, bodies, records, display. `within`
// when the backbuffer takes boxes cut to the screen as they are.
void draw(bool within) {
    int i = 0;
    int firstCannon = i;
    for (; i < pieceCount && pieces[i].kind == Kind::Cannon; i++)
        if (pieces[i].marked) drawBarrel(static_cast<Side>(pieces[i].index));
    for (int c = firstCannon; c < i; c++)
        if (pieces[c].marked) drawBody(static_cast<Side>(pieces[c].index));
    for (; i < firstHudPiece; i++) {
        const Piece& p = pieces[i];
        if (!p.marked) continue;
        // A record's box now is where it is drawn, already cut to the screen.
        const Box* shown = within ? &p.now : nullptr;
        switch (p.kind) {
        case Kind::Enemy:
            drawSpriteWithin(enemies[p.index], backbuffer, shown);
            break;
        case Kind::Shot:
            drawSpriteWithin(shots[p.index], backbuffer, shown);
            break;
        case Kind::Anim:
            drawSpriteWithin(anims[p.index], backbuffer, animX[p.index], animY[p.index], shown);
            break;
        default:
            break;
        }
    }
    // The display lies over everything else, so an unchanged piece of it that marked tiles reach
    // need not be erased, nor its boxes marked: pasted again after the rest, within the block of
    // marked tiles it touches, it puts its pixels back over whatever was drawn anew beneath it,
    // and beneath it nothing outside those tiles changed. Its pieces never overlap one another
    // (a test holds the layout to that), so none needs pasting again for another's sake.
    for (; i < pieceCount; i++) {
        const Piece& p = pieces[i];
        if (p.marked) {
            drawHudPiece(p.index);
        } else if (const Box part = dirty.markedPart(p.now); !part.empty()) {
            drawHudPiece(p.index, part);
        }
    }
}

// The cannons and the display as this frame shows them; the display must be laid out.
void takeLooks() {
    looks = {cannonLook(Side::Left), cannonLook(Side::Right)};
    for (Side side : {Side::Left, Side::Right})
        cannonBoxes[static_cast<int>(side)] = cannonPartBox(side, looks[static_cast<int>(side)]);
    markHud(hud.data());
}

void keepLooks() {
    lastLooks = looks;
    lastCannonBoxes = cannonBoxes;
    lastHud = hud;
}

} // namespace

void rememberWholeFrame(bool knownNow) {
    takeLooks(); // drawHud has laid the display out
    keepLooks();
    for (int i = 0; i < STAR_COUNT; i++)
        keepStar(i);
    known = knownNow;
}

DirtyTiles& changedTiles() {
    return dirty;
}

bool lastFrameKnown() {
    return known;
}

void redrawChangedParts() {
    pieceCount = 0;
    anyChanged = false;
    dirty.clear();
    layoutHud();
    takeLooks();
    const bool drawWithin = takesScreenBoxes(backbuffer);
    const bool within = takesScreenBoxes(restoreArea) && drawWithin;
    if (within)
        addStars<true>(backbuffer, restoreArea);
    else
        addStars<false>(backbuffer, restoreArea);
    addCannons();
    addMoving(Kind::Enemy, enemies.data(), enmyStack.lowestHanded, ENEMY_POOL_SIZE);
    addMoving(Kind::Shot, shots.data(), shotStack.lowestHanded, SHOT_POOL_SIZE);
    addAnims();
    addHud();
    if (!anyChanged) { // the same world as last frame: nothing to do
        keepLooks();
        return;
    }
    spread();
    markStars();
    for (int i = 0; i < pieceCount; i++)
        if (pieces[i].marked) erase(pieces[i], within);
    if (within)
        plotStars<true>(backbuffer);
    else
        plotStars<false>(backbuffer);
    draw(drawWithin);
    keepLooks();
}
