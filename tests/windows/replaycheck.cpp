// zarnok_replaycheck DATAFILE RECORDING...: each recording replayed headless through the game's
// logic, one line each: "NAME: score S, wave W, hit ratio R" when every checkpoint held, or
// where the worlds parted. Built for Linux and for Windows, so that the Wine test can hold
// both builds' arithmetic to the same recordings in seconds instead of the games' real time.
#include <cstdio>
#include <cstring>

#include "frame/datafile_load.h"
#include "frame/resources.h"
#include "game/recording_file.h"
#include "game/replay.h"
#include "game/simulation.h"
#include "game/world.h"
#include "headless.h"

namespace {
Recording recording; // too large for the stack
}

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: zarnok_replaycheck DATAFILE RECORDING...\n");
        return 2;
    }
    if (!startAllegroHeadless()) return 1;
    gameData = loadIntactDatafile(argv[1], DATAFILE_PASSWORD);
    if (!gameData) {
        std::fprintf(stderr, "cannot load %s\n", argv[1]);
        return 1;
    }
    takeFontsFromDatafile();
    makeMemoryScreens(backbuffer, restoreArea);
    int parted = 0;
    for (int i = 2; i < argc; ++i) {
        const char* name = argv[i];
        for (const char* c = argv[i]; *c; ++c)
            if (*c == '/' || *c == '\\') name = c + 1;
        if (const char* why = readRecordingFile(argv[i], recording)) {
            std::printf("%s: refused: %s\n", name, why);
            ++parted;
            continue;
        }
        replayStart(recording);
        replayRunTo(recording.tickCount);
        const ReplayMismatch m = replayMismatch();
        if (m.tick >= 0) {
            std::printf("%s: stopped at tick %d: %s\n", name, m.tick,
                        describeMismatch(recording, m));
            ++parted;
        } else {
            std::printf("%s: score %d, wave %d, hit ratio %.4f\n", name, score, wave,
                        static_cast<double>(accuracy));
        }
        replayStop();
    }
    return parted ? 1 : 0;
}
END_OF_MAIN()
