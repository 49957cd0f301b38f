#pragma once
// Takes the game datafile apart into its objects and puts (altered) objects back together as
// a datafile stored under a password, for the checks of damaged datafiles.
#include <allegro.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace datrepack {

using Bytes = std::vector<unsigned char>;

struct Property {
    long type;
    Bytes bytes;
};

struct Object {
    std::vector<Property> properties;
    long type;
    Bytes body;
};

inline long getLong(const Bytes& b, std::size_t at) {
    uint32_t v =
        (static_cast<uint32_t>(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
    return static_cast<long>(static_cast<int32_t>(v));
}

inline void putLong(Bytes& b, long value) {
    uint32_t v = static_cast<uint32_t>(value);
    b.insert(b.end(), {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                       static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)});
}

// The decrypted, unpacked stream of a datafile.
inline bool readPlain(const char* path, const char* password, Bytes& out) {
    packfile_password(password);
    PACKFILE* f = pack_fopen(path, F_READ_PACKED);
    packfile_password(nullptr);
    if (!f) return false;
    out.clear();
    unsigned char buffer[65536];
    long n;
    packfile_password(password);
    while ((n = pack_fread(buffer, sizeof buffer, f)) > 0)
        out.insert(out.end(), buffer, buffer + n);
    pack_fclose(f);
    packfile_password(nullptr);
    return true;
}

// Objects of a flat datafile whose chunks are stored as they are (as the builder writes them).
inline bool parse(const Bytes& plain, std::vector<Object>& objects) {
    objects.clear();
    if (plain.size() < 8 || getLong(plain, 0) != DAT_MAGIC) return false;
    const long count = getLong(plain, 4);
    std::size_t at = 8;
    auto need = [&](std::size_t n) { return n <= plain.size() - at; };
    for (long i = 0; i < count; ++i) {
        Object o;
        if (!need(4)) return false;
        o.type = getLong(plain, at);
        at += 4;
        while (o.type == DAT_PROPERTY) {
            if (!need(12)) return false;
            Property p{getLong(plain, at), {}};
            const long size = getLong(plain, at + 4);
            at += 8;
            if (size < 0 || !need(static_cast<std::size_t>(size))) return false;
            p.bytes.assign(plain.begin() + at, plain.begin() + at + size);
            at += static_cast<std::size_t>(size);
            o.properties.push_back(p);
            o.type = getLong(plain, at);
            at += 4;
        }
        if (!need(8)) return false;
        const long stored = getLong(plain, at), unpacked = getLong(plain, at + 4);
        at += 8;
        if (stored != unpacked || stored < 0 || !need(static_cast<std::size_t>(stored)))
            return false;
        o.body.assign(plain.begin() + at, plain.begin() + at + stored);
        at += static_cast<std::size_t>(stored);
        objects.push_back(std::move(o));
    }
    return at == plain.size();
}

inline Bytes serialize(const std::vector<Object>& objects) {
    Bytes out;
    putLong(out, DAT_MAGIC);
    putLong(out, static_cast<long>(objects.size()));
    for (const Object& o : objects) {
        for (const Property& p : o.properties) {
            putLong(out, DAT_PROPERTY);
            putLong(out, p.type);
            putLong(out, static_cast<long>(p.bytes.size()));
            out.insert(out.end(), p.bytes.begin(), p.bytes.end());
        }
        putLong(out, o.type);
        putLong(out, static_cast<long>(o.body.size()));
        putLong(out, static_cast<long>(o.body.size()));
        out.insert(out.end(), o.body.begin(), o.body.end());
    }
    return out;
}

// Packs and encrypts `plain` under `password`, as the datafile tools store a datafile.
inline bool writePacked(const char* path, const char* password, const Bytes& plain) {
    packfile_password(password);
    PACKFILE* f = pack_fopen(path, F_WRITE_PACKED);
    bool ok = f && pack_fwrite(plain.data(), static_cast<long>(plain.size()), f) ==
                       static_cast<long>(plain.size());
    if (f) ok = pack_fclose(f) == 0 && ok;
    packfile_password(nullptr);
    return ok;
}

inline std::string typeName(long type) {
    std::string s(4, ' ');
    for (int i = 0; i < 4; ++i)
        s[i] = static_cast<char>((type >> (24 - 8 * i)) & 0xFF);
    return s;
}

} // namespace datrepack
