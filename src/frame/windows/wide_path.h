#pragma once
// The game names its files in UTF-8 (as Allegro does); Windows' own calls take UTF-16.
#include <cstddef>

constexpr std::size_t WIDE_PATH_SIZE = 1024;

// False when `path` is not valid UTF-8 or does not fit.
bool widePath(const char* path, wchar_t out[WIDE_PATH_SIZE]);
// False when the UTF-8 form does not fit in `size` bytes.
bool utf8Path(const wchar_t* path, char* out, std::size_t size);
