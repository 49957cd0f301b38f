// Start-up's datafile work, headless: the file decoded once, every object looked at, the objects
// loaded from the bytes read (with DUMB's quick loader for the music, as with sound), beside
// the older way of checking the file and then letting load_datafile read it again, for scale.
#include <benchmark/benchmark.h>

#include <allegro.h>

#include "frame/datacheck.h"
#include "frame/datafile_load.h"
#include "password.h"

namespace {

void BM_StartupDatafileOneRead(benchmark::State& state) {
    for (auto _ : state) {
        DATAFILE* d = loadIntactDatafile(ZARNOK_TEST_DATAFILE, DATAFILE_PASSWORD);
        if (!d) state.SkipWithError("the datafile did not load");
        benchmark::DoNotOptimize(d);
        if (d) unload_datafile(d);
    }
}

void BM_StartupDatafileCheckThenLoad(benchmark::State& state) {
    for (auto _ : state) {
        DATAFILE* d = nullptr;
        if (datafileIntact(ZARNOK_TEST_DATAFILE, DATAFILE_PASSWORD)) {
            packfile_password(DATAFILE_PASSWORD);
            d = load_datafile(ZARNOK_TEST_DATAFILE);
            packfile_password(nullptr);
        }
        if (!d) state.SkipWithError("the datafile did not load");
        benchmark::DoNotOptimize(d);
        if (d) unload_datafile(d);
    }
}

} // namespace

BENCHMARK(BM_StartupDatafileOneRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupDatafileCheckThenLoad)->Unit(benchmark::kMillisecond);
