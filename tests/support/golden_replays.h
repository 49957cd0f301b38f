#pragma once
// The table of golden recordings in tests/replays/golden: short games that together play every
// difficulty, joke and debug mode, both languages, a stall with owed ticks, a cannon lost through
// its tunnel, a lost game and a won one. tests/replays/make_replays.cpp records them (make
// golden-replays); the unit test replays them and holds every checkpoint to the recording.
#include "frame/debuglog.h"

enum class Shows { Play, Joke, Stall, TunnelLoss, Lost, Won };

struct GoldenReplay {
    const char* name; // file name in tests/replays/golden
    int difficulty;
    bool joke;
    bool debug;
    int language;
    Shows shows;
};

inline constexpr GoldenReplay GOLDEN_REPLAYS[] = {
    {"easy.zrp", 1, false, false, LANG_ENGLISH, Shows::Play},
    {"normal.zrp", 2, false, false, LANG_GERMAN, Shows::Play},
    {"hard.zrp", 3, false, false, LANG_ENGLISH, Shows::Play},
    {"joke.zrp", 2, true, false, LANG_ENGLISH, Shows::Joke},
    {"debug.zrp", 1, false, true, LANG_GERMAN, Shows::Play},
    {"stall.zrp", 2, false, false, LANG_ENGLISH, Shows::Stall},
    {"tunnel.zrp", 2, false, false, LANG_ENGLISH, Shows::TunnelLoss},
    {"lost.zrp", 3, false, false, LANG_GERMAN, Shows::Lost},
    {"won.zrp", 1, false, false, LANG_ENGLISH, Shows::Won},
};
