#pragma once
// Sound effects and music, synthesised by the builder.
#include <cstdint>
#include <vector>

struct Effect {
    int freq = 22050;             // sample rate in Hz
    std::vector<int16_t> pcm;     // mono, signed 16-bit
};

// The effect stored at datafile object `objectIndex` (235..241).
Effect synthEffect(int objectIndex);

// The game music: the bytes of an Impulse Tracker module.
std::vector<uint8_t> buildMusicModule();
