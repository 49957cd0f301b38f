// Developer aid while debug mode is on: aiming lines and a column of internal values. It needs
// no erasing because debug mode rebuilds the whole static layer every frame.
#include "render/debug_overlay.h"

#include <allegro.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "frame/mouse.h"
#include "frame/resources.h"
#include "game/portable_math.h"
#include "game/world.h"
#include "music/music.h"

namespace {

constexpr int WHITE = 15;
constexpr int LEFT = 10;

// The handles are shown as a plain "%x" number, so only their low 32 bits appear.
unsigned handleNumber(const void* p) {
    return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(p));
}

// One line of the column. Allegro's textprintf would take its buffer from the heap each time;
// a line on the stack gives the same letters without that.
[[gnu::format(printf, 2, 3)]] void say(int y, const char* format, ...) {
    char text[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    textout_ex(backbuffer, font, text, LEFT, y, WHITE, -1);
}

} // namespace

void drawDebugOverlay() {
    const int x = gameMouseX(), y = gameMouseY();
    line(backbuffer, leftCannon.x, leftCannon.y, x, y, WHITE);
    line(backbuffer, rightCannon.x, rightCannon.y, x, y, WHITE);

    float lrad = leftCannon.deg * DEG_TO_RAD;
    float rrad = rightCannon.deg * DEG_TO_RAD;
    say(10, "ldeg %f, rdeg %f", static_cast<double>(leftCannon.deg),
        static_cast<double>(rightCannon.deg));
    say(20, "lrad %f, rrad %f", static_cast<double>(lrad), static_cast<double>(rrad));
    say(30, "lv %f, %f / rv %f, %f", static_cast<double>(portableCosf(lrad)),
        static_cast<double>(portableSinf(lrad)), static_cast<double>(portableCosf(rrad)),
        static_cast<double>(portableSinf(rrad)));
    say(50, "ld_x %f, ld_y %f", static_cast<double>(leftCannon.d_x),
        static_cast<double>(leftCannon.d_y));
    say(60, "rd_x %f, rd_y %f", static_cast<double>(rightCannon.d_x),
        static_cast<double>(rightCannon.d_y));
    say(70, "Wave: %i", wave);
    say(80, "SOS: %i / STK: %i", SOS, STK);
    say(90, "MOS: %i / MTK: %i", MOS, MTK);
    say(100, "BOS: %i / BTK : %i", BOS, BTK);
    say(110, "animStackTop: %i", animStack.top);
    say(120, "shotStackTop: %i", shotStack.top);
    say(130, "enmyStackTop: %i", enmyStack.top);
    say(140, "DUMB plyr: %x", handleNumber(musicPlayer));
    say(150, "DUMB duh : %x", handleNumber(musicDuh));
}
