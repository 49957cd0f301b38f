// Benchmark entry: the same headless set-up as the unit tests, then Google Benchmark.
#include <benchmark/benchmark.h>

#include "frame/startup.h"
#include "headless.h"

int main(int argc, char** argv) {
    gameData = startHeadless(ZARNOK_TEST_DATAFILE);
    if (!gameData) return 1;
    takeFontsFromDatafile();
    makeMemoryScreens(backbuffer, restoreArea);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    return 0;
}
