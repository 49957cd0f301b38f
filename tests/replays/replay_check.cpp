// Replays recordings through this build's game and says which ones still match every checkpoint:
//   replay_check FILE...
// make cross-test runs it in every build over the golden recordings and the long games the host
// build recorded. Prints a line for each recording that is refused or differs, then
// "replayed N of M"; exits with 1 unless all of them replay.
#include <cstdio>

#include "frame/startup.h"
#include "frame/texts.h"
#include "game/recording_file.h"
#include "game/replay.h"
#include "game/simulation.h"
#include "headless.h"
#include "screens/menu.h"

namespace {
Recording recording; // too large for the stack
}

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: replay_check FILE...\n");
        return 2;
    }
    gameData = startHeadless(ZARNOK_TEST_DATAFILE);
    if (!gameData) return 1;
    takeFontsFromDatafile();
    makeMemoryScreens(backbuffer, restoreArea);
    int good = 0;
    const int all = argc - 1;
    for (int i = 1; i < argc; ++i) {
        if (const char* why = readRecordingFile(argv[i], recording)) {
            std::printf("%s: refused: %s\n", argv[i], why);
            continue;
        }
        replayStart(recording);
        replayRunTo(recording.tickCount);
        const ReplayMismatch m = replayMismatch();
        const bool whole = replayFinished();
        replayStop();
        if (m.tick >= 0)
            std::printf("%s: differs at tick %d (checkpoint every %d ticks), in the %s\n", argv[i],
                        m.tick, recording.checkpointTicks, worldPartName(m.part));
        else if (!whole)
            std::printf("%s: stopped after %d of %d ticks\n", argv[i], replayTicksRun(),
                        recording.tickCount);
        else
            ++good;
    }
    jokeMode = false;
    debugMode = false;
    selectUiTexts(LANG_ENGLISH);
    std::printf("replayed %d of %d\n", good, all);
    return good == all ? 0 : 1;
}
