#include "audio.h"

#include <cstddef>

// Placeholder effects and no module; replaced by the real synthesis.
Effect synthEffect(int objectIndex) {
    Effect e;
    e.pcm.resize(4410);
    for (std::size_t i = 0; i < e.pcm.size(); i++)
        e.pcm[i] = static_cast<int16_t>(((i / (20 + objectIndex % 7)) % 2 ? 1 : -1) * 6000 * (e.pcm.size() - i) / e.pcm.size());
    return e;
}

std::vector<uint8_t> buildMusicModule() { return {}; }
