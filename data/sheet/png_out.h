#pragma once
// Writes an 8-bit Allegro bitmap with a palette as an indexed PNG.
#include <allegro.h>

bool writePng(const char* path, BITMAP* bmp, const RGB* palette);
