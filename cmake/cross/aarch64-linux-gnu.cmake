# arm64 (Debian's aarch64-linux-gnu cross compiler), for make cross-test.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(ZARNOK_CROSS_TRIPLET aarch64-linux-gnu)
set(ZARNOK_CROSS_COMPILER aarch64-linux-gnu)
set(ZARNOK_QEMU qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
