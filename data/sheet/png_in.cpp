#include "png_in.h"

#include <cstdio>

namespace {
struct FileCloser {
    std::FILE* f;
    ~FileCloser() {
        if (f) std::fclose(f);
    }
};
} // namespace

bool readIndexedPng(const char* path, IndexedPicture& out, std::string& error) {
    FileCloser file{std::fopen(path, "rb")};
    if (!file.f) {
        error = std::string("cannot open ") + path;
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = std::string(path) + " is not a readable PNG";
        return false;
    }
    png_init_io(png, file.f);
    png_read_info(png, info);
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE ||
        png_get_bit_depth(png, info) != 8 || png_get_interlace_type(png, info) != 0) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = std::string(path) + " is not an 8-bit indexed PNG";
        return false;
    }
    out.w = static_cast<int>(png_get_image_width(png, info));
    out.h = static_cast<int>(png_get_image_height(png, info));
    png_colorp colours = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &colours, &count);
    out.paletteSize = count;
    for (int i = 0; i < count && i < 256; ++i)
        out.palette[i] = colours[i];
    out.pixels.assign(static_cast<size_t>(out.w) * static_cast<size_t>(out.h), 0);
    for (int y = 0; y < out.h; ++y)
        png_read_row(png, out.pixels.data() + static_cast<size_t>(y) * out.w, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}
