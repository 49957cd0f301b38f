// Developer aid while debug mode is on: aiming lines and a column of internal values. It needs
// no erasing because debug mode rebuilds the whole static layer every frame.
#include "render/debug_overlay.h"

#include <allegro.h>

#include <cmath>
#include <cstdint>

#include "frame/startup.h"
#include "game/world.h"
#include "music/music.h"

namespace {

constexpr int WHITE = 15;
constexpr int LEFT = 10;

// The handles are shown as a plain "%x" number, so only their low 32 bits appear.
unsigned handleNumber(const void* p) {
    return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(p));
}

} // namespace

void drawDebugOverlay() {
    line(backbuffer, leftCannon.x, leftCannon.y, mouse_x, mouse_y, WHITE);
    line(backbuffer, rightCannon.x, rightCannon.y, mouse_x, mouse_y, WHITE);

    float lrad = leftCannon.deg * DEG_TO_RAD;
    float rrad = rightCannon.deg * DEG_TO_RAD;
    BITMAP* b = backbuffer;
    textprintf_ex(b, font, LEFT, 10, WHITE, -1, "ldeg %f, rdeg %f",
                  static_cast<double>(leftCannon.deg), static_cast<double>(rightCannon.deg));
    textprintf_ex(b, font, LEFT, 20, WHITE, -1, "lrad %f, rrad %f", static_cast<double>(lrad),
                  static_cast<double>(rrad));
    textprintf_ex(b, font, LEFT, 30, WHITE, -1, "lv %f, %f / rv %f, %f",
                  static_cast<double>(std::cos(lrad)), static_cast<double>(std::sin(lrad)),
                  static_cast<double>(std::cos(rrad)), static_cast<double>(std::sin(rrad)));
    textprintf_ex(b, font, LEFT, 50, WHITE, -1, "ld_x %f, ld_y %f",
                  static_cast<double>(leftCannon.d_x), static_cast<double>(leftCannon.d_y));
    textprintf_ex(b, font, LEFT, 60, WHITE, -1, "rd_x %f, rd_y %f",
                  static_cast<double>(rightCannon.d_x), static_cast<double>(rightCannon.d_y));
    textprintf_ex(b, font, LEFT, 70, WHITE, -1, "Wave: %i", wave);
    textprintf_ex(b, font, LEFT, 80, WHITE, -1, "SOS: %i / STK: %i", SOS, STK);
    textprintf_ex(b, font, LEFT, 90, WHITE, -1, "MOS: %i / MTK: %i", MOS, MTK);
    textprintf_ex(b, font, LEFT, 100, WHITE, -1, "BOS: %i / BTK : %i", BOS, BTK);
    textprintf_ex(b, font, LEFT, 110, WHITE, -1, "animStackTop: %i", animStack.top);
    textprintf_ex(b, font, LEFT, 120, WHITE, -1, "shotStackTop: %i", shotStack.top);
    textprintf_ex(b, font, LEFT, 130, WHITE, -1, "enmyStackTop: %i", enmyStack.top);
    textprintf_ex(b, font, LEFT, 140, WHITE, -1, "DUMB plyr: %x", handleNumber(musicPlayer));
    textprintf_ex(b, font, LEFT, 150, WHITE, -1, "DUMB duh : %x", handleNumber(musicDuh));
}
