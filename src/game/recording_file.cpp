#include "game/recording_file.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "frame/safe_file.h"
#include "version.h"

namespace {

constexpr char MAGIC[8] = {'Z', 'A', 'R', 'N', 'O', 'K', 'R', 'P'};
// Format 1's header; format 2 puts the build's platform and compiler after the version.
constexpr std::size_t HEADER_SIZE_1 = 8 + 4 + GAME_VERSION_LENGTH + 4 + RANDOM_STATE_BYTES + 4 * 8;
constexpr std::size_t BUILD_NAMES_SIZE = BUILD_PLATFORM_LENGTH + BUILD_COMPILER_LENGTH;
constexpr std::size_t CRC_SIZE = 4;
constexpr int HASH_BYTES = WORLD_PART_COUNT * 4;
// Per tick at most: two five-byte deltas, the flags, a five-byte owed count.
constexpr std::size_t MAX_TICK_BYTES = 16;
constexpr std::size_t MAX_BODY_SIZE = RECORDING_MAX_TICKS * (MAX_TICK_BYTES + TICK_DIGEST_BYTES) +
                                      RECORDING_MAX_CHECKPOINTS * HASH_BYTES;
constexpr int MAX_CHECKPOINT_TICKS = 25 * 60;
constexpr int MAX_OWED = 1 << 20;

constexpr int FLAG_ESCAPE = 4;
constexpr int FLAG_F12 = 8;
constexpr int FLAG_OWED = 16;

unsigned char body[MAX_BODY_SIZE];
unsigned char fileImage[RECORDING_MAX_FILE_SIZE + 1];
char why[256];

const char* refuse(const char* text) {
    std::snprintf(why, sizeof why, "%s", text);
    return why;
}

struct Writer {
    unsigned char* p;
    std::size_t size = 0;
    std::size_t capacity;
    bool full = false;
    void byte(unsigned v) {
        if (size >= capacity) {
            full = true;
            return;
        }
        p[size++] = static_cast<unsigned char>(v);
    }
    void u32(uint32_t v) {
        for (int i = 0; i < 4; ++i)
            byte(v >> (8 * i));
    }
    void bytes(const void* src, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(src);
        for (std::size_t i = 0; i < n; ++i)
            byte(b[i]);
    }
    void varint(uint32_t v) {
        while (v >= 0x80) {
            byte((v & 0x7F) | 0x80);
            v >>= 7;
        }
        byte(v);
    }
    void signedVarint(int v) {
        varint((static_cast<uint32_t>(v) << 1) ^ static_cast<uint32_t>(v >> 31));
    }
};

struct Reader {
    const unsigned char* p;
    std::size_t size;
    std::size_t at = 0;
    bool bad = false;
    unsigned byte() {
        if (at >= size) {
            bad = true;
            return 0;
        }
        return p[at++];
    }
    uint32_t u32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(byte()) << (8 * i);
        return v;
    }
    void bytes(void* dst, std::size_t n) {
        auto* b = static_cast<unsigned char*>(dst);
        for (std::size_t i = 0; i < n; ++i)
            b[i] = static_cast<unsigned char>(byte());
    }
    uint32_t varint() {
        uint32_t v = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            const unsigned b = byte();
            v |= static_cast<uint32_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        bad = true;
        return 0;
    }
    int signedVarint() {
        const uint32_t v = varint();
        return static_cast<int>((v >> 1) ^ (0u - (v & 1)));
    }
};

// A name of the build, as stored: `n` bytes, padded with zeros; what is not printable becomes
// '?', so a message never carries control characters out of a file.
void readName(Reader& r, char* out, std::size_t n) {
    r.bytes(out, n);
    for (std::size_t i = 0; i < n; ++i)
        if (out[i] && (out[i] < ' ' || out[i] > '~')) out[i] = '?';
}

// The inputs as changes from the tick before, the hashes and the digests, before deflating.
std::size_t encodeBody(const Recording& rec) {
    Writer w{body, 0, sizeof body};
    TickInput last;
    for (int i = 0; i < rec.tickCount; ++i) {
        const TickInput& t = rec.ticks[i];
        w.signedVarint(t.mouseX - last.mouseX);
        w.signedVarint(t.mouseY - last.mouseY);
        const bool owed = t.owed != 1;
        w.byte((t.buttons & 3) | (t.escape ? FLAG_ESCAPE : 0) | (t.f12 ? FLAG_F12 : 0) |
               (owed ? FLAG_OWED : 0));
        if (owed) w.varint(static_cast<uint32_t>(t.owed));
        last = t;
    }
    for (int k = 0; k < rec.checkpointCount; ++k)
        for (uint32_t h : rec.checkpoints[k].parts)
            w.u32(h);
    TickDigest before{};
    for (int i = 0; i < rec.tickCount; ++i) {
        const TickDigest& d = rec.hasTickDigests ? rec.tickDigests[i] : before;
        for (int b = 0; b < TICK_DIGEST_BYTES; ++b)
            w.byte(d[b] ^ before[b]);
        before = d;
    }
    return w.full ? 0 : w.size;
}

const char* decodeBody(std::size_t size, bool withDigests, Recording& rec) {
    Reader r{body, size};
    TickInput last;
    for (int i = 0; i < rec.tickCount && !r.bad; ++i) {
        TickInput t;
        const long long x = last.mouseX + static_cast<long long>(r.signedVarint());
        const long long y = last.mouseY + static_cast<long long>(r.signedVarint());
        const unsigned flags = r.byte();
        if (flags & ~unsigned{3 | FLAG_ESCAPE | FLAG_F12 | FLAG_OWED})
            return refuse("it holds a tick with unknown flags");
        t.buttons = static_cast<int>(flags & 3);
        t.escape = flags & FLAG_ESCAPE;
        t.f12 = flags & FLAG_F12;
        if (flags & FLAG_OWED) {
            const uint32_t owed = r.varint();
            if (owed < 1 || owed > MAX_OWED) return refuse("it holds an impossible tick count");
            t.owed = static_cast<int>(owed);
        }
        if (x < 0 || x >= 640 || y < 0 || y >= 480)
            return refuse("it holds a pointer outside the screen");
        t.mouseX = static_cast<int>(x);
        t.mouseY = static_cast<int>(y);
        rec.ticks[i] = t;
        last = t;
    }
    for (int k = 0; k < rec.checkpointCount; ++k) {
        WorldHash w;
        for (uint32_t& h : w.parts)
            h = r.u32();
        rec.checkpoints[k] = w;
    }
    rec.hasTickDigests = withDigests;
    TickDigest before{};
    for (int i = 0; withDigests && i < rec.tickCount && !r.bad; ++i) {
        for (int b = 0; b < TICK_DIGEST_BYTES; ++b)
            before[b] = static_cast<uint8_t>(before[b] ^ r.byte());
        rec.tickDigests[i] = before;
    }
    if (r.bad) return refuse("it ends in the middle of its ticks");
    if (r.at != size) return refuse("it has bytes after its last tick");
    return nullptr;
}

} // namespace

std::size_t encodeRecording(const Recording& rec, unsigned char* out, std::size_t capacity) {
    const std::size_t bodySize = encodeBody(rec);
    if (bodySize == 0 && rec.tickCount > 0) return 0;
    Writer w{out, 0, capacity};
    w.bytes(MAGIC, sizeof MAGIC);
    w.u32(RECORDING_FORMAT);
    w.bytes(rec.gameVersion, GAME_VERSION_LENGTH);
    w.bytes(rec.platform, BUILD_PLATFORM_LENGTH);
    w.bytes(rec.compiler, BUILD_COMPILER_LENGTH);
    w.byte(static_cast<unsigned>(rec.difficulty));
    w.byte(rec.jokeMode ? 1 : 0);
    w.byte(rec.debugMode ? 1 : 0);
    w.byte(static_cast<unsigned>(rec.language));
    w.bytes(rec.random.bytes.data(), RANDOM_STATE_BYTES);
    w.u32(static_cast<uint32_t>(rec.checkpointTicks));
    w.u32(static_cast<uint32_t>(rec.finalScore));
    w.u32(static_cast<uint32_t>(rec.finalWave));
    w.u32(std::bit_cast<uint32_t>(rec.finalHitRatio));
    w.u32(static_cast<uint32_t>(rec.tickCount));
    w.u32(static_cast<uint32_t>(rec.checkpointCount));
    w.u32(static_cast<uint32_t>(bodySize));
    const std::size_t sizeAt = w.size;
    w.u32(0); // the deflated size, known below
    if (w.full) return 0;
    uLongf packed = static_cast<uLongf>(capacity - w.size);
    if (capacity < w.size + CRC_SIZE ||
        compress2(out + w.size, &packed, body, static_cast<uLong>(bodySize), 9) != Z_OK)
        return 0;
    Writer sizeField{out + sizeAt, 0, 4};
    sizeField.u32(static_cast<uint32_t>(packed));
    w.size += packed;
    w.u32(static_cast<uint32_t>(crc32(0, out, static_cast<uInt>(w.size))));
    return w.full ? 0 : w.size;
}

const char* decodeRecording(const unsigned char* data, std::size_t size, Recording& rec) {
    if (size < sizeof MAGIC || std::memcmp(data, MAGIC, sizeof MAGIC) != 0)
        return refuse("it is not a Zarnok recording");
    Reader r{data, size, sizeof MAGIC};
    const uint32_t format = r.u32();
    char version[GAME_VERSION_LENGTH + 1] = {};
    readName(r, version, GAME_VERSION_LENGTH);
    if (r.bad) return refuse("it is cut short in its header");
    if (format < RECORDING_OLDEST_FORMAT || format > RECORDING_FORMAT) {
        std::snprintf(why, sizeof why,
                      "it was recorded by zarnok %s in recording format %u; zarnok %s plays "
                      "formats %d to %d only",
                      version, format, ZARNOK_VERSION_STRING, RECORDING_OLDEST_FORMAT,
                      RECORDING_FORMAT);
        return why;
    }
    const bool withBuild = format >= 2;
    const std::size_t headerSize = HEADER_SIZE_1 + (withBuild ? BUILD_NAMES_SIZE : 0);
    if (size < headerSize + CRC_SIZE) return refuse("it is cut short in its header");
    if (size > RECORDING_MAX_FILE_SIZE) return refuse("it is longer than any recording");
    const uint32_t storedCrc = Reader{data + size - CRC_SIZE, CRC_SIZE}.u32();
    if (crc32(0, data, static_cast<uInt>(size - CRC_SIZE)) != storedCrc)
        return refuse("it is damaged (its checksum does not match)");

    std::memcpy(rec.gameVersion, version, GAME_VERSION_LENGTH);
    std::memset(rec.platform, 0, sizeof rec.platform);
    std::memset(rec.compiler, 0, sizeof rec.compiler);
    if (withBuild) {
        readName(r, rec.platform, BUILD_PLATFORM_LENGTH);
        readName(r, rec.compiler, BUILD_COMPILER_LENGTH);
    }
    rec.difficulty = static_cast<int>(r.byte());
    rec.jokeMode = r.byte() != 0;
    rec.debugMode = r.byte() != 0;
    rec.language = static_cast<int>(r.byte());
    r.bytes(rec.random.bytes.data(), RANDOM_STATE_BYTES);
    const uint32_t every = r.u32();
    rec.finalScore = static_cast<int>(r.u32());
    rec.finalWave = static_cast<int>(r.u32());
    rec.finalHitRatio = std::bit_cast<float>(r.u32());
    const uint32_t ticks = r.u32();
    const uint32_t checkpoints = r.u32();
    const uint32_t bodySize = r.u32();
    const uint32_t packedSize = r.u32();
    if (rec.difficulty < 1 || rec.difficulty > 3) return refuse("its difficulty is unknown");
    if (rec.language != 0 && rec.language != 1) return refuse("its language is unknown");
    if (!randomStateValid(rec.random)) return refuse("its random generator state is impossible");
    if (every < 1 || every > MAX_CHECKPOINT_TICKS) return refuse("its checkpoint spacing is wrong");
    if (ticks > RECORDING_MAX_TICKS) return refuse("it is longer than a recording can be");
    if (checkpoints != std::min<uint32_t>(ticks / every, RECORDING_MAX_CHECKPOINTS))
        return refuse("its checkpoints do not fit its ticks");
    if (bodySize > MAX_BODY_SIZE) return refuse("its contents are larger than a recording's");
    if (packedSize != size - headerSize - CRC_SIZE)
        return refuse("its length does not match its header");
    rec.checkpointTicks = static_cast<int>(every);
    rec.tickCount = static_cast<int>(ticks);
    rec.checkpointCount = static_cast<int>(checkpoints);

    uLongf unpacked = bodySize;
    if (uncompress(body, &unpacked, data + headerSize, packedSize) != Z_OK || unpacked != bodySize)
        return refuse("its contents do not unpack");
    return decodeBody(bodySize, withBuild, rec);
}

bool writeRecordingFile(const char* path, const Recording& rec) {
    const std::size_t size = encodeRecording(rec, fileImage, sizeof fileImage);
    return size > 0 && replaceFileContents(path, fileImage, size);
}

const char* readRecordingFile(const char* path, Recording& rec) {
    static char message[512];
    // A FIFO, a device or a directory given as a recording is refused at once, never waited on.
    const long got = readRegularFile(path, fileImage, sizeof fileImage);
    const char* reason = got == READ_NO_FILE       ? "it cannot be opened"
                         : got == READ_NOT_REGULAR ? "it is not a regular file"
                         : got == READ_FAILED      ? "it cannot be read"
                         : static_cast<std::size_t>(got) > RECORDING_MAX_FILE_SIZE
                             ? "it is longer than any recording"
                             : decodeRecording(fileImage, static_cast<std::size_t>(got), rec);
    if (!reason) return nullptr;
    std::snprintf(message, sizeof message, "Recording %s ignored: %s.", path, reason);
    return message;
}
