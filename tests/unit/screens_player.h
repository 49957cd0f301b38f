#pragma once
// A scripted player for the screens' waiting loops: each time a loop reads the mouse (through
// inputPollHook) the next step is applied. When the script runs out, Escape is typed once, so
// a menu loop still ends; a loop that keeps waiting after that aborts the test run instead of
// hanging it.
#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "frame/input_feed.h"
#include "frame/mouse.h"
#include "test_support.h"

namespace screenstest {

struct Step {
    int x = -1, y = -1; // pointer position, -1 keeps it
    int buttons = -1;   // mouse_b, -1 keeps it
    int keyChar = 0;    // a character typed at this step, 0 for none
    std::function<void()> also = nullptr;
};

struct Player {
    std::vector<Step> steps;
    size_t next = 0;
    bool overran = false;
    long idleCalls = 0;

    void apply() {
        if (next < steps.size()) {
            const Step& s = steps[next++];
            if (s.x >= 0 || s.y >= 0)
                setGameMouseVariables(s.x >= 0 ? s.x : gameMouseX(), s.y >= 0 ? s.y : gameMouseY());
            if (s.buttons >= 0) feedMouseButtons(s.buttons);
            if (s.keyChar) testsupport::pushKey(s.keyChar);
            if (s.also) s.also();
            return;
        }
        if (!overran) {
            overran = true;
            testsupport::pushKey(27);
        }
        if (++idleCalls > 1000000) {
            std::fprintf(stderr, "scripted player: the loop never ended\n");
            std::abort();
        }
    }
};

inline Player* activePlayer = nullptr;
inline void playerHook() {
    activePlayer->apply();
}

// Installs the player for the lifetime of the object and resets the input state.
struct PlayerScope {
    explicit PlayerScope(Player& p) {
        testsupport::clearKeys();
        feedMouseButtons(0);
        activePlayer = &p;
        inputPollHook = playerHook;
    }
    ~PlayerScope() {
        inputPollHook = nullptr;
        activePlayer = nullptr;
        feedMouseButtons(0);
        testsupport::clearKeys();
    }
};

// Counts pixels of `colour` in the rectangle (x, y, w, h) of `bmp`.
inline int countColour(BITMAP* bmp, int x, int y, int w, int h, int colour) {
    int n = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (getpixel(bmp, i, j) == colour) ++n;
    return n;
}

} // namespace screenstest
