// Writes a copy of the game datafile stored under another packfile password, for the runs
// that check how the game treats a datafile it cannot decrypt.
// Usage: zarnok_rekey IN OUT NEWPASSWORD
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "password.h"

namespace {

int objectCount(const char* path, const char* password) {
    packfile_password(password);
    DATAFILE* d = load_datafile(path);
    packfile_password(nullptr);
    if (!d) return -1;
    int n = 0;
    while (d[n].type != DAT_END)
        n++;
    unload_datafile(d);
    return n;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s IN OUT NEWPASSWORD\n", argv[0]);
        return 2;
    }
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
    packfile_password(argv[3]);
    PACKFILE* out = in ? pack_fopen(argv[2], F_WRITE_PACKED) : nullptr;
    bool written = out && pack_fwrite(plain.data(), static_cast<long>(plain.size()), out) ==
                              static_cast<long>(plain.size());
    if (out) pack_fclose(out);
    packfile_password(nullptr);
    if (!written) {
        std::fprintf(stderr, "cannot copy %s to %s\n", argv[1], argv[2]);
        return 1;
    }

    // The copy must hold the same objects under the new key and nothing under the old one.
    int before = objectCount(argv[1], DATAFILE_PASSWORD);
    int after = objectCount(argv[2], argv[3]);
    int withOldKey = objectCount(argv[2], DATAFILE_PASSWORD);
    if (before <= 0 || after != before || withOldKey != -1) {
        std::fprintf(stderr, "rekeyed copy does not check out (%d, %d, %d)\n", before, after,
                     withOldKey);
        return 1;
    }
    return 0;
}
