#pragma once
// randomBelow without a call: the debris trails of a crowded sky draw some two hundred times a
// tick. The generator is the C library's additive one (the one behind rand), seeded by the
// library itself through initstate_r; this takes the next number from the same state in the
// same way, so the sequence does not change.
#include <cstdint>
#include <cstdlib>

#include "game/world.h"

extern random_data randomData;

// The next number of a seeded state of the additive kind, as random_r would give it.
inline std::int32_t nextRandom() {
    random_data& d = randomData;
    std::int32_t* front = d.fptr;
    std::int32_t* rear = d.rptr;
    const std::uint32_t sum =
        static_cast<std::uint32_t>(*front) + static_cast<std::uint32_t>(*rear);
    *front = static_cast<std::int32_t>(sum);
    ++front;
    ++rear;
    if (front >= d.end_ptr)
        front = d.state;
    else if (rear >= d.end_ptr)
        rear = d.state;
    d.fptr = front;
    d.rptr = rear;
    return static_cast<std::int32_t>(sum >> 1); // the lowest bit is the least random
}

// The same as randomBelow(N), for a bound known when compiling.
template <int N> inline int randomBelowFast() {
    if (!randomSeeded || randomData.rand_type == 0) return randomBelow(N);
    return nextRandom() % 100000 % N;
}
