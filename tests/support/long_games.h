#pragma once
// The long games of make cross-test: about sixty games of minutes each, played by scripted
// gunners with their own seeds, difficulties, aims, languages, joke and debug modes and stalls.
// The host build records them into its build folder (record_long_games) and every other build
// replays them (zarnok_replaycheck), so a difference that only some inputs show is found without
// committing megabytes of recordings.
#include "frame/debuglog.h"

constexpr int LONG_GAME_COUNT = 60;
constexpr int LONG_GAME_MINUTE = 25 * 60; // ticks

struct LongGame {
    unsigned seed;
    int difficulty;
    bool joke;
    bool debug;
    int language;
    int sloppiness;  // pixels the gunner's aim wanders, so that some games are lost
    int stallEvery;  // ticks between two stalls after which ticks are owed; 0: none
    int escapeAfter; // ticks before Escape, unless the game has ended before
};

// The i-th long game: the settings vary independently of each other across the set.
constexpr LongGame longGame(int i) {
    constexpr int SLOPPINESS[] = {0, 4, 8, 14, 24};
    return LongGame{1000u + 7919u * static_cast<unsigned>(i),
                    1 + i % 3,
                    i % 5 == 4,
                    i % 7 == 3,
                    i % 2 == 0 ? LANG_ENGLISH : LANG_GERMAN,
                    SLOPPINESS[(i / 3) % 5],
                    i % 4 == 1 ? 53 + 10 * (i % 3) : 0,
                    LONG_GAME_MINUTE * (2 + (i / 2) % 3)};
}
