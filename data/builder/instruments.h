#pragma once
// The synthesised instrument samples of the game music, numbered as the patterns use them.
#include <vector>

#include "itwriter.h"

enum MusicSample : int {
    SMP_KICK = 1,
    SMP_SNARE,
    SMP_HAT,
    SMP_OPEN_HAT,
    SMP_CRASH,
    SMP_BASS,
    SMP_PAD,
    SMP_LEAD,
    SMP_PLUCK,
};

// All samples in MusicSample order; every pitched one sounds middle C at note C-5.
std::vector<it::Sample> musicSamples();
