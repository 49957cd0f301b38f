// Arbitrary bytes as a recording file, read as `zarnok --replay` reads one: the reader must refuse
// what is not a whole recording with a reason, never read or write outside its buffers, overflow
// an integer or hang. Each input is tried twice: as it is, and with a correct checksum in its
// last four bytes, so the fuzzer gets past the checksum into the packed ticks behind it. A file
// that is accepted is replayed for a while: whatever it holds, the game must run it.
#include <allegro.h>
#include <zlib.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "headless.h"
#include "frame/startup.h"
#include "frame/texts.h"
#include "game/recording_file.h"
#include "game/replay.h"
#include "game/simulation.h"

namespace {

char workDir[] = "/tmp/zarnok-recording-fuzz-XXXXXX";
constexpr char FILE_NAME[] = "FUZZ.ZRP";
constexpr int REPLAYED_TICKS = 500;
Recording rec;
unsigned char withCrc[1 << 16];

void removeWorkDir() {
    std::remove(FILE_NAME);
    rmdir(workDir);
}

void tryFile(const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(FILE_NAME, "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    const char* why = readRecordingFile(FILE_NAME, rec);
    if (why) {
        // A refusal is one sentence naming the file.
        if (!std::strstr(why, FILE_NAME) || std::strlen(why) < 20) std::abort();
        return;
    }
    replayStart(rec);
    replayRunTo(REPLAYED_TICKS);
    replayStop();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gameData = startHeadless(ZARNOK_FUZZ_DATAFILE);
    if (!gameData) std::abort();
    if (!mkdtemp(workDir) || chdir(workDir) != 0) std::abort();
    std::atexit(removeWorkDir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tryFile(data, size);
    if (size >= 4 && size <= sizeof withCrc) {
        std::memcpy(withCrc, data, size);
        const uLong crc = crc32(0, withCrc, static_cast<uInt>(size - 4));
        for (int i = 0; i < 4; ++i)
            withCrc[size - 4 + i] = static_cast<unsigned char>(crc >> (8 * i));
        tryFile(withCrc, size);
    }
    return 0;
}
