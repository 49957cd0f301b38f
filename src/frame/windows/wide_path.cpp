#include "frame/windows/wide_path.h"

#include <windows.h>

bool widePath(const char* path, wchar_t out[WIDE_PATH_SIZE]) {
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, out,
                               static_cast<int>(WIDE_PATH_SIZE)) > 0;
}

bool utf8Path(const wchar_t* path, char* out, std::size_t size) {
    return WideCharToMultiByte(CP_UTF8, 0, path, -1, out, static_cast<int>(size), nullptr,
                               nullptr) > 0;
}
