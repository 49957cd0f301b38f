// Writes damaged copies of the game datafile for the runs that check how start-up treats
// them: stored under another packfile password, or with one object name replaced.
// Usage: zarnok_rekey IN OUT NEWPASSWORD [NAME NEWNAME]
// NEWPASSWORD "=" keeps the game's own password, which thus never shows on a command line.
// NAME and NEWNAME must have the same length; the first occurrence is replaced.
#include <allegro.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "password.h"

namespace {

DATAFILE* load(const char* path, const char* password) {
    packfile_password(password);
    DATAFILE* d = load_datafile(path);
    packfile_password(nullptr);
    return d;
}

int objectCount(const char* path, const char* password) {
    DATAFILE* d = load(path, password);
    if (!d) return -1;
    int n = 0;
    while (d[n].type != DAT_END)
        n++;
    unload_datafile(d);
    return n;
}

bool hasObject(const char* path, const char* password, const char* name) {
    DATAFILE* d = load(path, password);
    if (!d) return false;
    bool found = find_datafile_object(d, name) != nullptr;
    unload_datafile(d);
    return found;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 6) {
        std::fprintf(stderr, "usage: %s IN OUT NEWPASSWORD [NAME NEWNAME]\n", argv[0]);
        return 2;
    }
    const char* key = std::strcmp(argv[3], "=") == 0 ? DATAFILE_PASSWORD : argv[3];
    const char* from = argc == 6 ? argv[4] : nullptr;
    const char* to = argc == 6 ? argv[5] : nullptr;
    if (from && std::strlen(from) != std::strlen(to)) return 2;
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 1;
    set_color_depth(8);

    // Reading through the packfile layer gives the plain datafile stream.
    std::vector<char> plain;
    packfile_password(DATAFILE_PASSWORD);
    PACKFILE* in = pack_fopen(argv[1], F_READ_PACKED);
    if (in) {
        char buf[4096];
        long got;
        while ((got = pack_fread(buf, sizeof buf, in)) > 0)
            plain.insert(plain.end(), buf, buf + got);
        pack_fclose(in);
    }
    if (from) {
        auto at = std::search(plain.begin(), plain.end(), from, from + std::strlen(from));
        if (at == plain.end()) {
            std::fprintf(stderr, "%s not found in %s\n", from, argv[1]);
            return 1;
        }
        std::copy(to, to + std::strlen(to), at);
    }
    packfile_password(key);
    PACKFILE* out = in ? pack_fopen(argv[2], F_WRITE_PACKED) : nullptr;
    bool written = out && pack_fwrite(plain.data(), static_cast<long>(plain.size()), out) ==
                              static_cast<long>(plain.size());
    if (out) pack_fclose(out);
    packfile_password(nullptr);
    if (!written) {
        std::fprintf(stderr, "cannot copy %s to %s\n", argv[1], argv[2]);
        return 1;
    }

    // The copy must hold the same objects under its key, none under another, and lack the
    // renamed object.
    int before = objectCount(argv[1], DATAFILE_PASSWORD);
    int after = objectCount(argv[2], key);
    bool otherKeyFails =
        std::strcmp(key, DATAFILE_PASSWORD) == 0 || objectCount(argv[2], DATAFILE_PASSWORD) == -1;
    bool renamed = !from || (!hasObject(argv[2], key, from) && hasObject(argv[2], key, to));
    if (before <= 0 || after != before || !otherKeyFails || !renamed) {
        std::fprintf(stderr, "the copy does not check out (%d, %d, %d, %d)\n", before, after,
                     otherKeyFails, renamed);
        return 1;
    }
    return 0;
}
