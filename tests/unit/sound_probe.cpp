#include "sound_probe.h"

namespace soundprobe {
namespace {
std::vector<Call> recorded;
}
void clear() {
    recorded.clear();
}
const std::vector<Call>& calls() {
    return recorded;
}
std::vector<int> ids() {
    std::vector<int> out;
    for (const Call& c : recorded)
        out.push_back(c.id);
    return out;
}
} // namespace soundprobe

// The linker sends every call of playSound(int, int, int, int, int) here.
extern "C" void __real__Z9playSoundiiiii(int id, int volume, int pan, int frequency, int loop);
extern "C" void __wrap__Z9playSoundiiiii(int id, int volume, int pan, int frequency, int loop) {
    soundprobe::recorded.push_back({id, volume, pan, frequency, loop});
    __real__Z9playSoundiiiii(id, volume, pan, frequency, loop);
}
