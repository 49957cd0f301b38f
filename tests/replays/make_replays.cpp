// Records the golden games headless with scripted players and writes them to the directory named
// on the command line. Run on purpose (make golden-replays) when a rule of the game changes on
// purpose; look at what the unit test said before renewing them.
#include <cstdio>
#include <string>

#include "frame/startup.h"
#include "frame/texts.h"
#include "game/recording_file.h"
#include "game/simulation.h"
#include "golden_replays.h"
#include "gunner.h"
#include "headless.h"
#include "screens/menu.h"

namespace {

constexpr int SHORT_GAME = 2500;       // ticks before the scripted player presses Escape
constexpr int CHECKPOINT_SHORT = 25;   // a hash every second of game time
constexpr int CHECKPOINT_LONG = 50;    // as the game records
constexpr int STALL_EVERY = 97;        // ticks between two stalls
constexpr int STALL_OWED = 7;          // ticks owed after each stall
constexpr int AFTER_CANNON_LOST = 100; // ticks played on after a tunnel took a cannon
constexpr int GIVE_UP = 60000;

// Plays until the game ends; `escapeAt` < 0 never presses Escape.
template <class Step> void play(int escapeAt, Step&& step) {
    int t = 0;
    while (!simGameEnded() && t < GIVE_UP) {
        step(t, escapeAt >= 0 && t >= escapeAt);
        ++t;
    }
}

bool record(const GoldenReplay& g, unsigned seed) {
    jokeMode = g.joke;
    debugMode = g.debug;
    selectUiTexts(g.language);
    const bool longGame = g.shows == Shows::Lost || g.shows == Shows::Won;
    simStartGame(g.difficulty, seed, longGame ? CHECKPOINT_LONG : CHECKPOINT_SHORT);
    Gunner gunner(seed, g.shows == Shows::Won ? 0 : 6);
    int lostAt = -1;
    switch (g.shows) {
    case Shows::Play:
    case Shows::Joke:
        play(SHORT_GAME, [&](int, bool esc) {
            SimInput in = gunner.next();
            in.escape = esc;
            simTick(in);
        });
        break;
    case Shows::Stall:
        play(SHORT_GAME, [&](int t, bool esc) {
            SimInput in = gunner.next();
            in.escape = esc;
            simTick(in, t % STALL_EVERY == STALL_EVERY - 1 ? STALL_OWED : 1);
        });
        break;
    case Shows::TunnelLoss:
        // Only the pointer moves until the city has fallen and the drill bombs have bored
        // through a tunnel; then the gunner guards the other one until Escape.
        play(-1, [&](int t, bool) {
            SimInput in = gunner.next();
            if (lostAt < 0) in.buttons = 0;
            if (lostAt < 0 && (!leftCannon.alive || !rightCannon.alive)) lostAt = t;
            in.escape = lostAt >= 0 && t >= lostAt + AFTER_CANNON_LOST;
            simTick(in);
        });
        break;
    case Shows::Lost:
        play(-1, [&](int, bool) {
            SimInput in = gunner.next();
            in.buttons = 0;
            simTick(in);
        });
        break;
    case Shows::Won:
        play(-1, [&](int, bool) { simTick(gunner.next()); });
        break;
    }
    finishRecording();
    switch (g.shows) {
    case Shows::TunnelLoss:
        return leftCannon.alive != rightCannon.alive;
    case Shows::Won:
        return gameWon;
    default:
        return true;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_replays DIRECTORY\n");
        return 2;
    }
    gameData = startHeadless(ZARNOK_TEST_DATAFILE);
    if (!gameData) return 1;
    takeFontsFromDatafile();
    makeMemoryScreens(backbuffer, restoreArea);
    unsigned firstSeed = 16;
    for (const GoldenReplay& g : GOLDEN_REPLAYS) {
        // Each game its own seed; the won game and the lost cannon take the first seed from there
        // with which the gunner wins or keeps one cannon.
        unsigned seed = firstSeed;
        firstSeed += 7;
        while (!record(g, seed))
            ++seed;
        const std::string path = std::string(argv[1]) + "/" + g.name;
        if (!writeRecordingFile(path.c_str(), liveRecording)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%-12s seed %u, %6d ticks, wave %2d, score %5d%s%s\n", g.name, seed,
                    liveRecording.tickCount, wave, score, gameWon ? ", won" : "",
                    gameOver && !leftCannon.alive && !rightCannon.alive ? ", lost" : "");
    }
    return 0;
}
