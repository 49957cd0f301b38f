#pragma once
// Checks of what fast code takes on trust (a box within its bitmaps, say), on in debug builds
// and in the sanitizer build (ZARNOK_CHECKS), off in release builds. A check that fails names
// itself on standard error and aborts, so a wrong box fails a test loudly instead of reading
// or writing outside a picture.
#include <cstdio>
#include <cstdlib>

#if !defined(NDEBUG) || defined(ZARNOK_CHECKS)
#define ZARNOK_CHECK(condition)                                                                    \
    ((condition) ? static_cast<void>(0) : zarnokCheckFailed(#condition, __FILE__, __LINE__))
[[noreturn]] inline void zarnokCheckFailed(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
    std::abort();
}
#else
#define ZARNOK_CHECK(condition) static_cast<void>(0)
#endif
