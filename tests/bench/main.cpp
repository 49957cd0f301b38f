// Benchmark entry: the same headless set-up as the unit tests, then Google Benchmark.
#include <benchmark/benchmark.h>

#include <allegro.h>

#include <cerrno>
#include <cstdio>

#include "frame/startup.h"
#include "password.h"

int main(int argc, char** argv) {
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 1;
    set_color_depth(8);
    packfile_password(DATAFILE_PASSWORD);
    gameData = load_datafile(ZARNOK_TEST_DATAFILE);
    packfile_password(nullptr);
    if (!gameData) {
        std::fprintf(stderr, "cannot load %s\n", ZARNOK_TEST_DATAFILE);
        return 1;
    }
    takeFontsFromDatafile();
    backbuffer = create_bitmap(640, 480);
    restoreArea = create_bitmap(640, 480);
    screen = create_bitmap(640, 480);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    return 0;
}
