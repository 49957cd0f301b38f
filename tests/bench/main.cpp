// Benchmark entry: the same headless set-up as the unit tests, then Google Benchmark.
#include <benchmark/benchmark.h>

#include <aldumb.h>

#include "frame/objects.h"
#include "frame/startup.h"
#include "music/module_load.h"
#include "headless.h"

int main(int argc, char** argv) {
    // The music as a module, for the ticks that play it, by the loader start-up uses.
    registerMusicLoader();
    gameData = startHeadless(ZARNOK_TEST_DATAFILE);
    if (!gameData) return 1;
    set_palette(static_cast<RGB*>(find_datafile_object(gameData, PALETTE_NAME)->dat));
    takeFontsFromDatafile();
    makeMemoryScreens(backbuffer, restoreArea);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    return 0;
}
