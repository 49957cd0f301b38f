# i386 (Debian's i686-linux-gnu cross compiler), for make cross-test.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(ZARNOK_CROSS_TRIPLET i386-linux-gnu)
set(ZARNOK_CROSS_COMPILER i686-linux-gnu)
set(ZARNOK_QEMU qemu-i386-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
