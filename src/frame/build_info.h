#pragma once
// Which build this is, as a recording names the build that made it: the operating system and
// processor (in Debian's architecture names) and the compiler with its version.

#define ZARNOK_STR2(x) #x
#define ZARNOK_STR(x) ZARNOK_STR2(x)

#if defined(_WIN32)
#define ZARNOK_OS "windows"
#elif defined(__linux__)
#define ZARNOK_OS "linux"
#elif defined(__APPLE__)
#define ZARNOK_OS "macos"
#elif defined(__FreeBSD__)
#define ZARNOK_OS "freebsd"
#else
#define ZARNOK_OS "unknown"
#endif

#if defined(__x86_64__) || defined(_M_X64)
#define ZARNOK_ARCH "amd64"
#elif defined(__i386__) || defined(_M_IX86)
#define ZARNOK_ARCH "i386"
#elif defined(__aarch64__) || defined(_M_ARM64)
#define ZARNOK_ARCH "arm64"
#elif defined(__arm__) && defined(__ARM_PCS_VFP)
#define ZARNOK_ARCH "armhf"
#elif defined(__arm__)
#define ZARNOK_ARCH "armel"
#elif defined(__riscv) && __riscv_xlen == 64
#define ZARNOK_ARCH "riscv64"
#elif defined(__powerpc64__) && defined(__LITTLE_ENDIAN__)
#define ZARNOK_ARCH "ppc64el"
#elif defined(__s390x__)
#define ZARNOK_ARCH "s390x"
#elif defined(__loongarch64)
#define ZARNOK_ARCH "loong64"
#elif defined(__mips__)
#define ZARNOK_ARCH "mips"
#else
#define ZARNOK_ARCH "unknown"
#endif

#if defined(__clang__)
#define ZARNOK_COMPILER                                                                            \
    "clang " ZARNOK_STR(__clang_major__) "." ZARNOK_STR(__clang_minor__) "." ZARNOK_STR(           \
        __clang_patchlevel__)
#elif defined(__GNUC__)
#define ZARNOK_COMPILER                                                                            \
    "GCC " ZARNOK_STR(__GNUC__) "." ZARNOK_STR(__GNUC_MINOR__) "." ZARNOK_STR(__GNUC_PATCHLEVEL__)
#elif defined(_MSC_VER)
#define ZARNOK_COMPILER "MSVC " ZARNOK_STR(_MSC_VER)
#else
#define ZARNOK_COMPILER "unknown"
#endif

// "linux/amd64", "windows/i386", ...
inline constexpr char BUILD_PLATFORM[] = ZARNOK_OS "/" ZARNOK_ARCH;
// "GCC 12.2.0", "clang 14.0.6", ...
inline constexpr char BUILD_COMPILER[] = ZARNOK_COMPILER;
