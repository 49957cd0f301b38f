#include "game/target_boxes.h"

#include <cstring>

namespace {

// Four entries side by side, as the compiler's wide registers hold them.
typedef float Floats4 __attribute__((vector_size(16)));
typedef int Ints4 __attribute__((vector_size(16)));

template <typename V, typename T> V load4(const T* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

} // namespace

void TargetBoxes::markNear(int from, float cx, float cy, int hw, int hh) {
    // The same sums as the box rejection in spritesOverlap, with the target as the second
    // picture: the distance truncated to whole pixels against the two half sizes. Four entries
    // a step; the entries before `from` in the first step are marked again, which harms nothing.
    const Floats4 centreX = {cx, cx, cx, cx};
    const Floats4 centreY = {cy, cy, cy, cy};
    const Ints4 ownW = {hw, hw, hw, hw};
    const Ints4 ownH = {hh, hh, hh, hh};
    for (int k = from & ~(BLOCK - 1); k < count; k += BLOCK) {
        const Ints4 dx = __builtin_convertvector(load4<Floats4>(x + k) - centreX, Ints4);
        const Ints4 dy = __builtin_convertvector(load4<Floats4>(y + k) - centreY, Ints4);
        const Ints4 reachX = ownW + load4<Ints4>(halfW + k);
        const Ints4 reachY = ownH + load4<Ints4>(halfH + k);
        const Ints4 mark = (dx <= reachX) & (dx >= -reachX) & (dy <= reachY) & (dy >= -reachY);
        std::memcpy(near + k, &mark, sizeof mark);
    }
    for (int k = count; k < count + BLOCK; k++)
        near[k] = -1; // a stop for the search below
}

int TargetBoxes::nextNear(int k) const {
    for (;;) {
        std::uint64_t half[2];
        std::memcpy(half, near + k, sizeof half);
        if ((half[0] | half[1]) == 0) {
            k += BLOCK;
            continue;
        }
        while (!near[k])
            k++;
        return k < count ? k : count;
    }
}
