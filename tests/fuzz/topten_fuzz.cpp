// Arbitrary bytes as "TOPTEN2.DAT": loading them and drawing the table must never read or write
// outside its buffers, overflow an integer or hand file contents to a format string.
#include <allegro.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "headless.h"
#include "frame/objects.h"
#include "frame/startup.h"
#include "frame/texts.h"
#include "scores/topten.h"
#include "scores/topten_screen.h"

namespace {
char workDir[] = "/tmp/zarnok-topten-fuzz-XXXXXX";

void removeWorkDir() {
    std::remove(TOPTEN_FILE_NAME);
    rmdir(workDir);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gameData = startHeadless(ZARNOK_FUZZ_DATAFILE);
    if (!gameData) std::abort();
    takeFontsFromDatafile();
    backbuffer = create_bitmap(640, 480);
    restoreArea = create_bitmap(640, 480);
    screen = create_bitmap(640, 480);
    selectUiTexts(LANG_ENGLISH);
    // The table file lives in the working directory; give the fuzzer one of its own (so corpus
    // and artifact paths must be absolute).
    if (!mkdtemp(workDir) || chdir(workDir) != 0) std::abort();
    std::atexit(removeWorkDir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(TOPTEN_FILE_NAME, "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    loadTopTen();
    drawTopTenScreen();
    return 0;
}
