#pragma once
// The object fuzzer's input: one byte choosing the object's type, then the object's body.
#include <allegro.h>

namespace datobject {

inline constexpr long KINDS[] = {
    DAT_BITMAP, DAT_FONT, DAT_SAMPLE, DAT_PALETTE, DAT_ID('I', 'T', ' ', ' '), DAT_DATA};
constexpr int KIND_COUNT = sizeof KINDS / sizeof KINDS[0];

inline long typeOfKind(unsigned char kind) {
    return KINDS[kind % KIND_COUNT];
}

inline int kindOf(long type) {
    for (int i = 0; i < KIND_COUNT; ++i)
        if (KINDS[i] == type) return i;
    return -1;
}

} // namespace datobject
