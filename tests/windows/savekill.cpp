// zarnok_savekill FILE loop|once: the crash-safe save alone, for the Wine test that kills it
// mid-save. "loop" stores FILE over and over until killed, 360 bytes each time, all of one value
// (1, 2, 3, ... 255, 1, ...), so a torn file shows as mixed values; "once" stores 360 bytes of
// 0x55 and exits 0 when they were stored, 1 when the save was refused.
#include <cstring>

#include "frame/safe_file.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    unsigned char bytes[360];
    if (std::strcmp(argv[2], "once") == 0) {
        std::memset(bytes, 0x55, sizeof bytes);
        return replaceFileContents(argv[1], bytes, sizeof bytes) ? 0 : 1;
    }
    for (unsigned value = 0;; value = value % 255 + 1) {
        std::memset(bytes, static_cast<int>(value), sizeof bytes);
        replaceFileContents(argv[1], bytes, sizeof bytes);
    }
}
