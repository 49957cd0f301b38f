#include "frame/mouse.h"

#include <allegro.h>

#include <chrono>

#include "frame/pacing.h"
#include "frame/quit_signal.h"
#include "frame/picture_fit.h"
#include "frame/window_flush.h"
#include "render/scaled_copy.h"
#include "screens/switching.h"

void (*inputPollHook)() = nullptr;

namespace {
// Allegro redraws the menus' pointer on the window from its timer, up to 10 ms after the mouse
// moved; for a while after each move the pass sends what it drew to the display, not waiting
// for Allegro's next round. At most once a millisecond: the flush takes the display's lock,
// and a loop that spins without pacing would otherwise keep Allegro's input thread from it.
constexpr auto POINTER_REDRAWN_WITHIN = std::chrono::milliseconds(12);
constexpr auto FLUSH_GAP = std::chrono::milliseconds(1);

void flushMovedPointer() {
    using Clock = std::chrono::steady_clock;
    static int lastX = -1, lastY = -1;
    static Clock::time_point movedAt, flushedAt;
    const Clock::time_point now = Clock::now();
    if (mouse_x != lastX || mouse_y != lastY) {
        lastX = mouse_x, lastY = mouse_y;
        movedAt = now;
    }
    if (now - movedAt > POINTER_REDRAWN_WITHIN || now - flushedAt < FLUSH_GAP) return;
    flushWindow();
    flushedAt = now;
}
} // namespace

void screenLoopPass() {
    waitForWork();
    flushMovedPointer();
    serviceDisplaySwitch();
    if (inputPollHook) inputPollHook();
}

namespace {
void pollMouseIfNeeded() {
    if (mouse_needs_poll()) poll_mouse();
}

int floorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

BITMAP* plainPointer = nullptr;
int plainFocus = 0;
BITMAP* scaledPointer = nullptr; // plainPointer at the window's scale, for Allegro
BITMAP* scaledFrom = nullptr;
int scaledAt = 0;

// Allegro keeps what lies under its pointer in bitmaps it makes anew, in the depth of the moment,
// when the sprite changes; they must have the window's depth, which need not be the pictures'.
void giveAllegroPointer(BITMAP* sprite, int focus) {
    const int depth = get_color_depth();
    if (screen) set_color_depth(bitmap_color_depth(screen));
    set_mouse_sprite(sprite);
    set_color_depth(depth);
    set_mouse_sprite_focus(focus, focus);
}
} // namespace

int gameMouseX() {
    pollMouseIfNeeded();
    const PictureFit& f = pictureFit;
    return f.scale == 1 ? mouse_x - f.x : floorDiv(mouse_x - f.x, f.scale);
}

int gameMouseY() {
    pollMouseIfNeeded();
    const PictureFit& f = pictureFit;
    return f.scale == 1 ? mouse_y - f.y : floorDiv(mouse_y - f.y, f.scale);
}

namespace {
int rangeX1 = 0, rangeY1 = 0, rangeX2 = GAME_W - 1, rangeY2 = GAME_H - 1;
} // namespace

void setGameMouseRange(int x1, int y1, int x2, int y2) {
    rangeX1 = x1, rangeY1 = y1, rangeX2 = x2, rangeY2 = y2;
    const PictureFit& f = pictureFit;
    const int s = f.scale;
    // The last game pixel of the range is a whole block of window pixels.
    set_mouse_range(f.x + x1 * s, f.y + y1 * s, f.x + x2 * s + s - 1, f.y + y2 * s + s - 1);
}

void placeGameMouse(int x, int y) {
    const PictureFit& f = pictureFit;
    position_mouse(f.x + x * f.scale, f.y + y * f.scale);
}

void setGameMouseVariables(int x, int y) {
    const PictureFit& f = pictureFit;
    mouse_x = f.x + x * f.scale;
    mouse_y = f.y + y * f.scale;
}

void useGamePointer(BITMAP* sprite, int focus) {
    plainPointer = sprite;
    plainFocus = focus;
    const int s = pictureFit.scale;
    if (s == 1 || !sprite) {
        giveAllegroPointer(sprite, focus);
        return;
    }
    if (scaledFrom != sprite || scaledAt != s) {
        if (scaledPointer) destroy_bitmap(scaledPointer);
        scaledPointer = create_bitmap_ex(8, sprite->w * s, sprite->h * s);
        if (scaledPointer)
            scaleBoxInto(sprite, scaledPointer, boxAt(0, 0, sprite->w, sprite->h), s);
        scaledFrom = scaledPointer ? sprite : nullptr;
        scaledAt = s;
    }
    giveAllegroPointer(windowPointerSprite(), windowPointerFocus());
}

BITMAP* windowPointerSprite() {
    return pictureFit.scale > 1 && scaledPointer ? scaledPointer : plainPointer;
}

int windowPointerFocus() {
    return pictureFit.scale > 1 && scaledPointer ? plainFocus * pictureFit.scale : plainFocus;
}

BITMAP* gamePointerSprite() {
    // At scale 1 Allegro's own sprite is the game's (and whatever a test set there).
    return pictureFit.scale == 1 ? mouse_sprite : plainPointer;
}

int gamePointerFocus() {
    return pictureFit.scale == 1 ? mouse_x_focus : plainFocus;
}

bool mouseButtonDown(int mask) {
    pollMouseIfNeeded();
    return (mouse_b & mask) != 0;
}

bool mouseInside(int x1, int y1, int x2, int y2) {
    pollMouseIfNeeded();
    const int x = gameMouseX(), y = gameMouseY();
    if (x < x1 || x > x2) return false;
    return y >= y1 && y <= y2;
}

void waitForClick() {
    // A button already down satisfies the first wait at once, so its release ends the click.
    while (!mouseButtonDown(1) && !quitRequested())
        screenLoopPass();
    while (mouseButtonDown(1) && !quitRequested())
        screenLoopPass();
}

void reapplyGamePointer(int x, int y) {
    useGamePointer(plainPointer, plainFocus);
    setGameMouseRange(rangeX1, rangeY1, rangeX2, rangeY2);
    placeGameMouse(x, y);
}
