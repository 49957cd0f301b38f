// Writes altered copies of the game datafile for the runs that check how start-up treats
// them. Usage:
//   zarnok_rekey IN OUT PASSWORD                      stored under another password
//   zarnok_rekey IN OUT PASSWORD rename NAME NEWNAME  an object name replaced (same length)
//   zarnok_rekey IN OUT PASSWORD colour0 R G B        palette entry 0 of GFX_GAMEPAL set (0..63)
// PASSWORD "=" keeps the game's own password, which thus never shows on a command line.
// Every copy is checked by loading it back before the tool reports success.
#include <allegro.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "password.h"

namespace {

constexpr char PALETTE[] = "GFX_GAMEPAL";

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

bool paletteEntry0Is(const char* path, const char* password, int r, int g, int b) {
    DATAFILE* d = load(path, password);
    if (!d) return false;
    DATAFILE* pal = find_datafile_object(d, PALETTE);
    bool same = false;
    if (pal) {
        const RGB& c = static_cast<RGB*>(pal->dat)[0];
        same = c.r == r && c.g == g && c.b == b;
    }
    unload_datafile(d);
    return same;
}

long bigEndian(const std::vector<char>& s, size_t at) {
    if (at + 4 > s.size()) return -1;
    auto u = [&](size_t i) { return static_cast<unsigned long>(static_cast<unsigned char>(s[i])); };
    return static_cast<long>((u(at) << 24) | (u(at + 1) << 16) | (u(at + 2) << 8) | u(at + 3));
}

std::vector<char>::iterator find(std::vector<char>& plain, const char* text) {
    return std::search(plain.begin(), plain.end(), text, text + std::strlen(text));
}

// The palette body follows its name property, any further properties, its type and the
// chunk's two size fields.
bool setPaletteEntry0(std::vector<char>& plain, int r, int g, int b) {
    auto name = find(plain, PALETTE);
    if (name == plain.end()) return false;
    size_t at = static_cast<size_t>(name - plain.begin()) + std::strlen(PALETTE);
    while (bigEndian(plain, at) == DAT_PROPERTY) {
        long size = bigEndian(plain, at + 8);
        if (size < 0) return false;
        at += 12 + static_cast<size_t>(size);
    }
    if (bigEndian(plain, at) != DAT_PALETTE) return false;
    at += 12;
    if (at + 3 > plain.size()) return false;
    plain[at] = static_cast<char>(r);
    plain[at + 1] = static_cast<char>(g);
    plain[at + 2] = static_cast<char>(b);
    return true;
}

int usage(const char* self) {
    std::fprintf(stderr, "usage: %s IN OUT PASSWORD [rename NAME NEWNAME | colour0 R G B]\n", self);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) return usage(argv[0]);
    const char* key = std::strcmp(argv[3], "=") == 0 ? DATAFILE_PASSWORD : argv[3];
    const char* mode = argc > 4 ? argv[4] : "";
    bool rename = std::strcmp(mode, "rename") == 0;
    bool colour0 = std::strcmp(mode, "colour0") == 0;
    if (!(argc == 4 || (rename && argc == 7) || (colour0 && argc == 8))) return usage(argv[0]);
    if (rename && std::strlen(argv[5]) != std::strlen(argv[6])) return usage(argv[0]);
    int rgb[3] = {0, 0, 0};
    for (int i = 0; colour0 && i < 3; i++)
        rgb[i] = std::atoi(argv[5 + i]) & 63;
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
    bool altered = true;
    if (rename) {
        auto at = find(plain, argv[5]);
        altered = at != plain.end();
        if (altered) std::copy(argv[6], argv[6] + std::strlen(argv[6]), at);
    } else if (colour0) {
        altered = setPaletteEntry0(plain, rgb[0], rgb[1], rgb[2]);
    }
    if (!in || !altered) {
        std::fprintf(stderr, "cannot read or alter %s\n", argv[1]);
        return 1;
    }
    packfile_password(key);
    PACKFILE* out = pack_fopen(argv[2], F_WRITE_PACKED);
    bool written = out && pack_fwrite(plain.data(), static_cast<long>(plain.size()), out) ==
                              static_cast<long>(plain.size());
    if (out) pack_fclose(out);
    packfile_password(nullptr);
    if (!written) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }

    // The copy must hold the same objects under its key, none under another, and show the
    // alteration asked for.
    int before = objectCount(argv[1], DATAFILE_PASSWORD);
    int after = objectCount(argv[2], key);
    bool otherKeyFails =
        std::strcmp(key, DATAFILE_PASSWORD) == 0 || objectCount(argv[2], DATAFILE_PASSWORD) == -1;
    bool shows = true;
    if (rename) shows = !hasObject(argv[2], key, argv[5]) && hasObject(argv[2], key, argv[6]);
    if (colour0) shows = paletteEntry0Is(argv[2], key, rgb[0], rgb[1], rgb[2]);
    if (before <= 0 || after != before || !otherKeyFails || !shows) {
        std::fprintf(stderr, "the copy does not check out (%d, %d, %d, %d)\n", before, after,
                     otherKeyFails, shows);
        return 1;
    }
    return 0;
}
