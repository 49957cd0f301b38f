// One datafile object of arbitrary bytes: whatever the start-up check lets through must load
// with Allegro's loader (a failed load frees memory twice) and be usable without any memory
// error: pictures drawn, fonts written with, samples read, the music rendered.
// Input: one byte choosing the type (bitmap, font, sample, palette, module, plain data), then
// the body.
#include <aldumb.h>
#include <allegro.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "datobject.h"
#include "datuse.h"
#include "frame/datacheck.h"

namespace {
char workDir[] = "/tmp/zarnok-datobject-fuzz-XXXXXX";
char path[64];
BITMAP* canvas = nullptr;

void removeWorkDir() {
    std::remove(path);
    rmdir(workDir);
}

// A datafile of one object, stored plainly (the password plays no part in the object's bytes).
bool writeOneObject(long type, const uint8_t* body, size_t size) {
    PACKFILE* f = pack_fopen(path, F_WRITE_NOPACK);
    if (!f) return false;
    pack_mputl(DAT_MAGIC, f);
    pack_mputl(1, f);
    pack_mputl(type, f);
    PACKFILE* chunk = pack_fopen_chunk(f, FALSE);
    if (size) pack_fwrite(body, static_cast<long>(size), chunk);
    f = pack_fclose_chunk(chunk);
    return pack_fclose(f) == 0;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) std::abort();
    set_color_depth(8);
    dumb_register_dat_it(DUMB_DAT_IT);
    canvas = create_bitmap(640, 480);
    if (!mkdtemp(workDir)) std::abort();
    std::snprintf(path, sizeof path, "%s/one.dat", workDir);
    std::atexit(removeWorkDir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const long type = datobject::typeOfKind(data[0]);
    if (!objectBodySane(type, data + 1, size - 1)) return 0;
    if (!writeOneObject(type, data + 1, size - 1)) std::abort();
    DATAFILE* loaded = load_datafile(path);
    if (!loaded) {
        std::fprintf(stderr, "an object the check let through did not load\n");
        std::abort();
    }
    datuse::useObject(canvas, loaded[0]);
    unload_datafile(loaded);
    return 0;
}
