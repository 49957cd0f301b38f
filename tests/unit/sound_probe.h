#pragma once
// Lets a test hear which sound effects the game asks for, in order. Every call of playSound in
// the unit test executable passes through the probe (a linker wrap, see tests/CMakeLists.txt)
// and then on to the real playSound.
#include <vector>

namespace soundprobe {
struct Call {
    int id, volume, pan, frequency, loop;
    bool operator==(const Call&) const = default;
};
void clear();
const std::vector<Call>& calls();
std::vector<int> ids(); // just the effect numbers, in order
} // namespace soundprobe
