#pragma once
// Reads an 8-bit indexed PNG (as writePng makes them): its palette indices and its palette.
#include <png.h>

#include <string>
#include <vector>

struct IndexedPicture {
    int w = 0;
    int h = 0;
    std::vector<unsigned char> pixels; // row by row, one palette index a pixel
    png_color palette[256] = {};
    int paletteSize = 0;
};

// False with the reason in `error` when the file is missing or not an 8-bit indexed PNG.
bool readIndexedPng(const char* path, IndexedPicture& out, std::string& error);
