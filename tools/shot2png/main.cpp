// shot2png [SHOT.RAW [DATAFILE [OUTPUT.PNG]]]
// Converts the game's F12 dump (640 x 480 palette indices, no header) into an indexed PNG
// that carries the game palette "GFX_GAMEPAL" read from the game datafile.
// Defaults: shot.raw, ZRNKDAT2.DAT and shot.png in the current directory.
#include <allegro.h>
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "password.h"

namespace {

constexpr int SHOT_W = 640;
constexpr int SHOT_H = 480;

bool readShot(const char* path, std::vector<unsigned char>& pixels) {
    FILE* f = std::fopen(path, "rb");
    if (!f) {
        std::fprintf(stderr, "shot2png: cannot open %s\n", path);
        return false;
    }
    pixels.assign(SHOT_W * SHOT_H + 1, 0);
    size_t n = std::fread(pixels.data(), 1, pixels.size(), f);
    std::fclose(f);
    if (n != static_cast<size_t>(SHOT_W * SHOT_H)) {
        std::fprintf(stderr, "shot2png: %s holds %zu bytes, a shot has exactly %d\n", path, n,
                     SHOT_W * SHOT_H);
        return false;
    }
    pixels.pop_back();
    return true;
}

// The palette is stored with 6-bit components (0..63); spread them over 0..255.
bool readPalette(const char* datafile, png_color out[256]) {
    packfile_password(DATAFILE_PASSWORD);
    DATAFILE* obj = load_datafile_object(datafile, "GFX_GAMEPAL");
    packfile_password(nullptr);
    if (!obj || obj->type != DAT_PALETTE) {
        std::fprintf(stderr, "shot2png: no palette GFX_GAMEPAL in %s\n", datafile);
        if (obj) unload_datafile_object(obj);
        return false;
    }
    const RGB* pal = static_cast<const RGB*>(obj->dat);
    for (int i = 0; i < 256; i++) {
        auto spread = [](unsigned char v) { return static_cast<png_byte>((v << 2) | (v >> 4)); };
        out[i] = {spread(pal[i].r), spread(pal[i].g), spread(pal[i].b)};
    }
    unload_datafile_object(obj);
    return true;
}

bool writePng(const char* path, const std::vector<unsigned char>& pixels, png_color pal[256]) {
    FILE* f = std::fopen(path, "wb");
    if (!f) {
        std::fprintf(stderr, "shot2png: cannot create %s\n", path);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        std::fprintf(stderr, "shot2png: cannot write %s\n", path);
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        std::remove(path);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, SHOT_W, SHOT_H, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, pal, 256);
    png_write_info(png, info);
    for (int y = 0; y < SHOT_H; y++)
        png_write_row(png, const_cast<png_bytep>(pixels.data() + y * SHOT_W));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fclose(f) != 0) {
        std::fprintf(stderr, "shot2png: cannot write %s\n", path);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 4) {
        std::fprintf(stderr, "usage: shot2png [SHOT.RAW [DATAFILE [OUTPUT.PNG]]]\n");
        return 2;
    }
    const char* shotPath = argc > 1 ? argv[1] : "shot.raw";
    const char* datPath = argc > 2 ? argv[2] : "ZRNKDAT2.DAT";
    const char* outPath = argc > 3 ? argv[3] : "shot.png";

    std::vector<unsigned char> pixels;
    if (!readShot(shotPath, pixels)) return 1;
    if (install_allegro(SYSTEM_NONE, &errno, nullptr) != 0) {
        std::fprintf(stderr, "shot2png: cannot start Allegro\n");
        return 1;
    }
    png_color pal[256];
    bool ok = readPalette(datPath, pal) && writePng(outPath, pixels, pal);
    allegro_exit();
    return ok ? 0 : 1;
}
