#pragma once
// Animation::step without a call in its usual case: most ticks a sequencer only holds its
// frame for a few more ticks, and a crowded sky steps some five hundred of them.
#include "game/world.h"

inline int stepAnimation(Animation& a) {
    if (a.active && a.countdown > 0) {
        --a.countdown;
        return a.frame;
    }
    return a.step();
}
