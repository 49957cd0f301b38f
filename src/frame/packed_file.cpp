#include "frame/packed_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t PACK_MAGIC = 0x736C6821; // "slh!"
// The LZSS of Allegro's packfiles: a ring of 4096 bytes, matches of 3 to 18 bytes, the ring
// starting cleared with the first byte written at 4096 - 18.
constexpr int RING = 4096;
constexpr int LONGEST = 18;
constexpr int SHORTEST_LESS_ONE = 2;

// The mark Allegro writes for a packed file under a password, as its packfile code makes it.
uint32_t packedMark(const char* password) {
    uint32_t mask = 0;
    for (int i = 0; password[i]; i++)
        mask ^= static_cast<uint32_t>(static_cast<unsigned char>(password[i])) << ((i & 3) * 8);
    for (int i = 0, pos = 0; i < 4; i++) {
        mask ^= static_cast<uint32_t>(static_cast<unsigned char>(password[pos++])) << (24 - i * 8);
        if (!password[pos]) pos = 0;
    }
    return PACK_MAGIC ^ mask ^ 42;
}

bool readWhole(const char* path, std::vector<unsigned char>& raw) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(f) : -1;
    ok = size >= 0 && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        raw.resize(static_cast<std::size_t>(size));
        ok = std::fread(raw.data(), 1, raw.size(), f) == raw.size();
    }
    std::fclose(f);
    return ok;
}

// The ring always holds the last RING bytes written, byte m of the output at ring position
// (RING - LONGEST + m) mod RING, so a match is a copy from the output itself, `back` bytes
// behind, with the ring's first cleared bytes read as zeros.
void decode(const std::vector<unsigned char>& in, std::size_t from,
            std::vector<unsigned char>& out) {
    unsigned flags = 0;
    std::size_t at = from, n = 0;
    const std::size_t end = in.size();
    // Written through a pointer, with room for one code's bytes made before each code.
    out.resize(std::max<std::size_t>(out.capacity(), 4096));
    unsigned char* to = out.data();
    for (;;) {
        if (n + LONGEST > out.size()) {
            out.resize(out.size() * 2);
            to = out.data();
        }
        if (((flags >>= 1) & 256) == 0) {
            if (at >= end) break;
            flags = in[at++] | 0xFF00u; // the high byte counts the eight codes
        }
        if (flags & 1) {
            if (at >= end) break;
            to[n++] = in[at++];
        } else {
            if (at + 1 >= end) break;
            const std::size_t i = in[at] | ((in[at + 1] & 0xF0) << 4);
            const int length = (in[at + 1] & 0x0F) + SHORTEST_LESS_ONE + 1;
            at += 2;
            std::size_t back = (RING - LONGEST + n - i) & (RING - 1);
            if (back == 0) back = RING;
            for (int k = 0; k < length; k++, n++)
                to[n] = n >= back ? to[n - back] : 0; // byte by byte: a copy may overlap itself
        }
    }
    out.resize(n);
}

} // namespace

bool decodePackedFile(const char* path, const char* password, std::vector<unsigned char>& bytes) {
    bytes.clear();
    if (!password || !password[0]) return false;
    std::vector<unsigned char> raw;
    if (!readWhole(path, raw) || raw.size() < 4) return false;
    const std::size_t length = std::strlen(password);
    for (std::size_t i = 0; i < raw.size(); i++)
        raw[i] ^= static_cast<unsigned char>(password[i % length]);
    const uint32_t mark = (uint32_t{raw[0]} << 24) | (raw[1] << 16) | (raw[2] << 8) | raw[3];
    if (mark != packedMark(password)) return false;
    bytes.reserve(raw.size() * 3);
    decode(raw, 4, bytes);
    return true;
}
