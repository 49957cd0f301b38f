#include "frame/packed_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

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

// Appends a match of `length` bytes from ring position `i` at output byte n and returns the new
// n. The ring always holds the last RING bytes written, byte m of the output at ring position
// (RING - LONGEST + m) mod RING, so a match is a copy from the output itself, `back` bytes
// behind, with the ring's first cleared bytes read as zeros.
std::size_t copyMatch(unsigned char* to, std::size_t n, std::size_t i, int length) {
    std::size_t back = (RING - LONGEST + n - i) & (RING - 1);
    if (back == 0) back = RING;
    // Byte by byte, forwards: a copy may overlap itself.
    if (n >= back) {
        for (const unsigned char* earlier = to + n - back; length > 0; length--)
            to[n++] = *earlier++;
    } else {
        for (; length > 0; length--, n++)
            to[n] = n >= back ? to[n - back] : 0;
    }
    return n;
}

// The match whose two bytes start at `code`: twelve bits of ring position, four of length.
std::size_t copyCodedMatch(unsigned char* to, std::size_t n, const unsigned char* code) {
    return copyMatch(to, n, code[0] | ((code[1] & 0xF0) << 4),
                     (code[1] & 0x0F) + SHORTEST_LESS_ONE + 1);
}

// Each flag byte tells of the eight codes after it which is a byte (1) and which a match (0)
// of two bytes. The codes end where the file does, even inside a group or a match's two bytes.
void decode(const std::vector<unsigned char>& in, std::size_t from,
            std::vector<unsigned char>& out) {
    constexpr std::size_t GROUP_IN = 8 * 2, GROUP_OUT = 8 * LONGEST;
    const unsigned char* code = in.data();
    std::size_t at = from, n = 0;
    const std::size_t end = in.size();
    // Written through a pointer, with room for a whole group's bytes made before each group.
    out.resize(std::max<std::size_t>(out.capacity(), 4096));
    unsigned char* to = out.data();
    while (at < end) {
        if (n + GROUP_OUT > out.size()) {
            out.resize(out.size() * 2);
            to = out.data();
        }
        unsigned flags = code[at++];
        if (end - at >= GROUP_IN) {
            // The whole group is in the file: no check of its end for each code.
            for (int k = 0; k < 8; k++, flags >>= 1) {
                if (flags & 1) {
                    to[n++] = code[at++];
                } else {
                    n = copyCodedMatch(to, n, code + at);
                    at += 2;
                }
            }
            continue;
        }
        for (int k = 0; k < 8; k++, flags >>= 1) {
            if (flags & 1) {
                if (at >= end) break;
                to[n++] = code[at++];
            } else {
                if (at + 1 >= end) break; // the file ends inside the match's two bytes
                n = copyCodedMatch(to, n, code + at);
                at += 2;
            }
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
    // The password repeats over the file; a running place in it, not a division a byte.
    for (std::size_t i = 0, k = 0; i < raw.size(); i++, k = password[k + 1] ? k + 1 : 0)
        raw[i] ^= static_cast<unsigned char>(password[k]);
    const uint32_t mark = (uint32_t{raw[0]} << 24) | (raw[1] << 16) | (raw[2] << 8) | raw[3];
    if (mark != packedMark(password)) return false;
    bytes.reserve(raw.size() * 3);
    decode(raw, 4, bytes);
    return true;
}
