#pragma once
// Bounds-checked reading of a byte buffer: a read past the end yields 0 and clears `ok`, so a
// check can read a whole header first and look at `ok` once.
#include <cstddef>
#include <cstdint>

struct ByteReader {
    const unsigned char* p;
    std::size_t size;
    std::size_t at = 0;
    bool ok = true;

    bool has(std::size_t n) const { return ok && n <= size - at; }
    unsigned be16() {
        if (!has(2)) return fail();
        unsigned v = (p[at] << 8) | p[at + 1];
        at += 2;
        return v;
    }
    uint32_t be32() {
        if (!has(4)) return fail();
        uint32_t v =
            (static_cast<uint32_t>(p[at]) << 24) | (p[at + 1] << 16) | (p[at + 2] << 8) | p[at + 3];
        at += 4;
        return v;
    }
    unsigned byte() {
        if (!has(1)) return fail();
        return p[at++];
    }
    void skip(std::size_t n) {
        if (!has(n))
            fail();
        else
            at += n;
    }
    unsigned fail() {
        ok = false;
        return 0;
    }
};

inline unsigned le16(const unsigned char* p) {
    return p[0] | (p[1] << 8);
}

inline uint32_t le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
