# What the toolchain files of make cross-test share: Debian's cross compiler
# ZARNOK_CROSS_COMPILER-g++ against a sysroot unpacked from Debian's packages of the target
# (scripts/cross-sysroot.sh), whose libraries are in its multiarch folder ZARNOK_CROSS_TRIPLET,
# and qemu-user (ZARNOK_QEMU) to run what it builds. The sysroot comes from -DZARNOK_SYSROOT=DIR
# or the environment's ZARNOK_SYSROOT.
set(CMAKE_SYSTEM_NAME Linux)
if(NOT ZARNOK_SYSROOT)
  set(ZARNOK_SYSROOT "$ENV{ZARNOK_SYSROOT}")
endif()
if(NOT ZARNOK_SYSROOT OR NOT EXISTS "${ZARNOK_SYSROOT}/usr/include")
  message(FATAL_ERROR "ZARNOK_SYSROOT must name a sysroot made by scripts/cross-sysroot.sh")
endif()
# CMake's own test compilations load this file again; they need the sysroot too.
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZARNOK_SYSROOT)
set(ENV{ZARNOK_SYSROOT} "${ZARNOK_SYSROOT}")

set(CMAKE_SYSROOT "${ZARNOK_SYSROOT}")
set(CMAKE_C_COMPILER ${ZARNOK_CROSS_COMPILER}-gcc)
set(CMAKE_CXX_COMPILER ${ZARNOK_CROSS_COMPILER}-g++)
set(CMAKE_FIND_ROOT_PATH "${ZARNOK_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_LIBRARY_ARCHITECTURE ${ZARNOK_CROSS_TRIPLET})

# pkg-config reads the sysroot's .pc files only and puts the sysroot before their paths.
set(ENV{PKG_CONFIG_LIBDIR}
    "${ZARNOK_SYSROOT}/usr/lib/${ZARNOK_CROSS_TRIPLET}/pkgconfig:${ZARNOK_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${ZARNOK_SYSROOT}")

# The target's programs run under qemu-user with the sysroot's loader and libraries.
set(CMAKE_CROSSCOMPILING_EMULATOR ${ZARNOK_QEMU} -L "${ZARNOK_SYSROOT}")
