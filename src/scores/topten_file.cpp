#include "scores/topten_file.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

void putU32(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

uint32_t getU32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The rename is only durable once the directory entry itself has reached the disk.
void syncDirectoryOf(const char* path) {
    char dir[512];
    const char* slash = std::strrchr(path, '/');
    if (!slash) {
        std::strcpy(dir, ".");
    } else {
        std::size_t len = static_cast<std::size_t>(slash - path);
        if (len == 0) len = 1; // the root directory
        if (len >= sizeof dir) return;
        std::memcpy(dir, path, len);
        dir[len] = '\0';
    }
    int fd = open(dir, O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

} // namespace

void encodeTopTen(const TopTenEntry table[TOPTEN_ROWS], unsigned char out[TOPTEN_FILE_SIZE]) {
    for (int i = 0; i < TOPTEN_ROWS; ++i) {
        unsigned char* rec = out + i * TOPTEN_RECORD_SIZE;
        std::memcpy(rec + RECORD_NAME, table[i].name, TOPTEN_NAME_LENGTH);
        putU32(rec + RECORD_SCORE, static_cast<uint32_t>(table[i].score));
        putU32(rec + RECORD_DIFFICULTY, static_cast<uint32_t>(table[i].difficulty));
        putU32(rec + RECORD_HIT_RATIO, std::bit_cast<uint32_t>(table[i].hitRatio));
        putU32(rec + RECORD_WAVE, static_cast<uint32_t>(table[i].wave));
    }
}

void decodeTopTen(const unsigned char in[TOPTEN_FILE_SIZE], TopTenEntry table[TOPTEN_ROWS]) {
    for (int i = 0; i < TOPTEN_ROWS; ++i) {
        const unsigned char* rec = in + i * TOPTEN_RECORD_SIZE;
        std::memcpy(table[i].name, rec + RECORD_NAME, TOPTEN_NAME_LENGTH);
        table[i].name[TOPTEN_NAME_LENGTH] = '\0';
        table[i].score = static_cast<int32_t>(getU32(rec + RECORD_SCORE));
        table[i].difficulty = static_cast<int32_t>(getU32(rec + RECORD_DIFFICULTY));
        table[i].hitRatio = std::bit_cast<float>(getU32(rec + RECORD_HIT_RATIO));
        table[i].wave = static_cast<int32_t>(getU32(rec + RECORD_WAVE));
    }
}

bool replaceFileContents(const char* path, const unsigned char* data, std::size_t size) {
    // One temporary name per process: two games saving at once never share a half-written file.
    char temp[512];
    int n = std::snprintf(temp, sizeof temp, "%s.%ld.tmp", path, static_cast<long>(getpid()));
    if (n < 0 || static_cast<std::size_t>(n) >= sizeof temp) return false;

    std::FILE* f = std::fopen(temp, "wb");
    if (!f) return false;
    bool ok = std::fwrite(data, 1, size, f) == size;
    ok = ok && std::fflush(f) == 0;
    ok = ok && fsync(fileno(f)) == 0;
    ok = std::fclose(f) == 0 && ok;
    ok = ok && std::rename(temp, path) == 0;
    if (!ok) {
        std::remove(temp);
        return false;
    }
    syncDirectoryOf(path);
    return true;
}
