// zarnok_icon DATAFILE SIZE OUTPUT.PNG
// Draws the game's desktop icon (frame/icon_picture.h) from the datafile as a SIZE x SIZE PNG.
// The output depends only on the datafile.
#include <allegro.h>
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "frame/icon_picture.h"
#include "password.h"

namespace {

constexpr int MAX_SIZE = 1024;

struct Rgba {
    png_byte r, g, b, a;
};

bool drawIcon(const char* datPath, int size, std::vector<Rgba>& out) {
    packfile_password(DATAFILE_PASSWORD);
    DATAFILE* data = load_datafile(datPath);
    packfile_password(nullptr);
    if (!data) {
        std::fprintf(stderr, "zarnok_icon: cannot load %s\n", datPath);
        return false;
    }
    DATAFILE* palObj = find_datafile_object(data, "GFX_GAMEPAL");
    bool ok = palObj && palObj->type == DAT_PALETTE && data[ICON_PICTURE_OBJECT].type == DAT_BITMAP;
    if (!ok) {
        std::fprintf(stderr, "zarnok_icon: %s has no palette or no saucer picture\n", datPath);
        unload_datafile(data);
        return false;
    }
    std::vector<uint32_t> argb(static_cast<size_t>(size) * size);
    drawIconPicture(static_cast<BITMAP*>(data[ICON_PICTURE_OBJECT].dat),
                    static_cast<const RGB*>(palObj->dat), size, argb.data());
    out.resize(argb.size());
    for (size_t i = 0; i < argb.size(); i++) {
        const uint32_t p = argb[i];
        out[i] = {static_cast<png_byte>(p >> 16), static_cast<png_byte>(p >> 8),
                  static_cast<png_byte>(p), static_cast<png_byte>(p >> 24)};
    }
    unload_datafile(data);
    return true;
}

bool writePng(const char* path, const std::vector<Rgba>& pixels, int size) {
    FILE* f = std::fopen(path, "wb");
    if (!f) {
        std::fprintf(stderr, "zarnok_icon: cannot create %s\n", path);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        std::fprintf(stderr, "zarnok_icon: cannot write %s\n", path);
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        std::remove(path);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < size; y++)
        png_write_row(png, reinterpret_cast<png_const_bytep>(pixels.data() + y * size));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fclose(f) != 0) {
        std::fprintf(stderr, "zarnok_icon: cannot write %s\n", path);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: zarnok_icon DATAFILE SIZE OUTPUT.PNG\n");
        return 2;
    }
    int size = std::atoi(argv[2]);
    if (size < 16 || size > MAX_SIZE) {
        std::fprintf(stderr, "zarnok_icon: size must be 16..%d\n", MAX_SIZE);
        return 2;
    }
    if (install_allegro(SYSTEM_NONE, &errno, nullptr) != 0) {
        std::fprintf(stderr, "zarnok_icon: cannot start Allegro\n");
        return 1;
    }
    set_color_depth(8);
    std::vector<Rgba> pixels;
    bool ok = drawIcon(argv[1], size, pixels) && writePng(argv[3], pixels, size);
    allegro_exit();
    return ok ? 0 : 1;
}
