// Records the long games of tests/support/long_games.h headless into the directory named on the
// command line, as long00.zrp .. long59.zrp, for zarnok_replaycheck to replay in other builds.
#include <cstdio>
#include <string>

#include "frame/startup.h"
#include "frame/texts.h"
#include "game/recording_file.h"
#include "game/simulation.h"
#include "gunner.h"
#include "headless.h"
#include "long_games.h"
#include "screens/menu.h"

namespace {

constexpr int STALL_OWED = 7; // ticks owed after each stall

// Leaves the finished game in liveRecording, which main must write out before the next call starts
// another game.
void play(const LongGame& g) {
    jokeMode = g.joke;
    debugMode = g.debug;
    selectUiTexts(g.language);
    simStartGame(g.difficulty, g.seed, CHECKPOINT_TICKS);
    Gunner gunner(g.seed, g.sloppiness);
    // The extra 1000 ticks bound the loop should the game not end on Escape, which is held down
    // from escapeAfter on, not pressed once.
    for (int t = 0; !simGameEnded() && t < g.escapeAfter + 1000; ++t) {
        SimInput in = gunner.next();
        in.escape = t >= g.escapeAfter;
        // Testing stallEvery first keeps a game without stalls from dividing by zero. Game 1 has
        // stallEvery 63, so its stalls fall on ticks 62, 125, 188 and so on.
        const bool stall = g.stallEvery > 0 && t % g.stallEvery == g.stallEvery - 1;
        simTick(in, stall ? STALL_OWED : 1);
    }
    finishRecording();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: record_long_games DIRECTORY\n");
        return 2;
    }
    gameData = startHeadless(ZARNOK_TEST_DATAFILE);
    if (!gameData) return 1;
    takeFontsFromDatafile();
    makeMemoryScreens(backbuffer, restoreArea);
    long ticks = 0;
    for (int i = 0; i < LONG_GAME_COUNT; ++i) {
        play(longGame(i));
        // The longest name, long59.zrp, takes 11 bytes with its terminator.
        char name[16];
        std::snprintf(name, sizeof name, "long%02d.zrp", i);
        const std::string path = std::string(argv[1]) + "/" + name;
        if (!writeRecordingFile(path.c_str(), liveRecording)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        ticks += liveRecording.tickCount;
        // A game ended by Escape with a cannon still standing and no win gets neither label.
        std::printf("%s %6d ticks, wave %2d, score %6d%s%s\n", name, liveRecording.tickCount, wave,
                    score, gameWon ? ", won" : "",
                    gameOver && !leftCannon.alive && !rightCannon.alive ? ", lost" : "");
    }
    std::printf("%d long games, %ld ticks in all\n", LONG_GAME_COUNT, ticks);
    return 0;
}
