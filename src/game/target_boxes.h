#pragma once
// Boxes of the things a shell can hit (saucers, bombs), packed side by side so that one shell
// can reject all of them in a few wide steps instead of one record at a time.
#include <cstdint>

#include "game/world.h"

struct TargetBoxes {
    static constexpr int CAPACITY = SHOT_POOL_SIZE;
    static constexpr int BLOCK = 4;

    int count = 0;
    int index[CAPACITY]; // saucer or shot slot, in the order the hit tests visit them
    // Room for a last whole block: its entries past count are marked too, then overwritten by
    // the search's stop.
    float x[CAPACITY + BLOCK], y[CAPACITY + BLOCK];
    int halfW[CAPACITY + BLOCK], halfH[CAPACITY + BLOCK];
    int near[CAPACITY + 2 * BLOCK]; // -1 where near; room for the search to read a block at a time

    void clear() { count = 0; }
    int add(int slot, float bx, float by, int hw, int hh) {
        index[count] = slot;
        set(count, bx, by, hw, hh);
        return count++;
    }
    void set(int k, float bx, float by, int hw, int hh) {
        x[k] = bx, y[k] = by, halfW[k] = hw, halfH[k] = hh;
    }

    // Marks, from entry `from` on, the boxes that a box at (cx, cy) with half sizes hw, hh does
    // not clear by the overlap test's integer rejection; only those are worth a closer look.
    void markNear(int from, float cx, float cy, int hw, int hh);
    // The first marked entry at or after k, or count.
    int nextNear(int k) const;
};
