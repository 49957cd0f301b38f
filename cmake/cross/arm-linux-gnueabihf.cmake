# armhf (Debian's arm-linux-gnueabihf cross compiler: ARMv7, hard float), for make cross-test.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(ZARNOK_CROSS_TRIPLET arm-linux-gnueabihf)
set(ZARNOK_CROSS_COMPILER arm-linux-gnueabihf)
set(ZARNOK_QEMU qemu-arm-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
