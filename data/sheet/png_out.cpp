#include "png_out.h"

#include <png.h>

#include <cstdio>
#include <vector>

bool writePng(const char* path, BITMAP* bmp, const RGB* palette) {
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(bmp->w), static_cast<png_uint_32>(bmp->h), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color colours[256];
    for (int i = 0; i < 256; i++) {
        colours[i].red = static_cast<png_byte>(palette[i].r * 255 / 63);
        colours[i].green = static_cast<png_byte>(palette[i].g * 255 / 63);
        colours[i].blue = static_cast<png_byte>(palette[i].b * 255 / 63);
    }
    png_set_PLTE(png, info, colours, 256);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(bmp->w));
    for (int y = 0; y < bmp->h; y++) {
        for (int x = 0; x < bmp->w; x++)
            row[x] = static_cast<png_byte>(getpixel(bmp, x, y));
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return true;
}
