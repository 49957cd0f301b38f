#include "music/module_load.h"

#include <aldumb.h>

#include <vector>

namespace {

void* loadModule(PACKFILE* f, long size) {
    if (size <= 0) return nullptr;
    std::vector<char> bytes(static_cast<std::size_t>(size));
    if (pack_fread(bytes.data(), size, f) != size) return nullptr;
    DUMBFILE* file = dumbfile_open_memory(bytes.data(), size);
    if (!file) return nullptr;
    DUH* duh = dumb_read_it_quick(file);
    dumbfile_close(file);
    return duh;
}

void unloadModule(void* duh) {
    unload_duh(static_cast<DUH*>(duh));
}

} // namespace

void registerMusicLoader() {
    register_datafile_object(DUMB_DAT_IT, loadModule, unloadModule);
}
