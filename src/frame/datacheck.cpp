#include "frame/datacheck.h"

#include <cstdint>
#include <vector>

#include "frame/byte_reader.h"
#include "frame/modulecheck.h"
#include "frame/objects.h"

namespace {

// Far more than any datafile of ours holds; a larger count means a damaged header.
constexpr long MAX_OBJECTS = 65536;

// ----- the packed stream -----

bool readLong(PACKFILE* f, long& value) {
    unsigned char b[4];
    if (pack_fread(b, 4, f) != 4) return false;
    value = static_cast<long>((static_cast<unsigned long>(b[0]) << 24) | (b[1] << 16) |
                              (b[2] << 8) | b[3]);
    if (value & 0x80000000L) value -= 0x100000000L; // sign of a 32-bit big-endian field
    return true;
}

bool skip(PACKFILE* f, long count) {
    char buffer[1024];
    while (count > 0) {
        long part = count < static_cast<long>(sizeof buffer) ? count : sizeof buffer;
        if (pack_fread(buffer, part, f) != part) return false;
        count -= part;
    }
    return true;
}

// Glyphs and pictures larger than this are no font or sprite of ours.
constexpr unsigned MAX_GLYPH_SIDE = 1024;
constexpr uint32_t MAX_GLYPHS = 0x10000;

bool bitmapSane(const unsigned char* body, std::size_t size) {
    ByteReader r{body, size};
    unsigned bits = r.be16(), w = r.be16(), h = r.be16();
    // Only 8-bit pictures: other depths would be converted, and odd ones crash the loader.
    return r.ok && bits == 8 && w > 0 && h > 0 && size - r.at == std::size_t{w} * h;
}

bool paletteSane(std::size_t size) {
    return size == 256 * 4;
}

bool sampleSane(const unsigned char* body, std::size_t size) {
    ByteReader r{body, size};
    int bits = static_cast<int16_t>(r.be16());
    unsigned freq = r.be16();
    uint32_t len = r.be32();
    const int channels = bits < 0 ? 2 : 1;
    if (bits < 0) bits = -bits;
    if (!r.ok || (bits != 8 && bits != 16) || freq == 0 || len == 0) return false;
    return size - r.at == std::size_t{len} * static_cast<std::size_t>(bits / 8 * channels);
}

// The range-based font layout: a zero, the number of ranges, then per range its depth, first
// and last character and the glyphs as small 8-bit pictures.
bool fontSane(const unsigned char* body, std::size_t size) {
    ByteReader r{body, size};
    if (r.be16() != 0) return false;
    unsigned ranges = r.be16();
    if (!r.ok || ranges == 0) return false;
    for (unsigned i = 0; i < ranges; ++i) {
        unsigned depth = r.byte();
        uint32_t first = r.be32(), last = r.be32();
        if (!r.ok || depth != 8 || last < first || last - first >= MAX_GLYPHS) return false;
        for (uint32_t c = first; c <= last; ++c) {
            unsigned w = r.be16(), h = r.be16();
            if (!r.ok || w == 0 || h == 0 || w > MAX_GLYPH_SIDE || h > MAX_GLYPH_SIDE) return false;
            r.skip(std::size_t{w} * h);
            if (!r.ok) return false;
        }
    }
    return r.at == size;
}

// ----- the object list -----

// A list of objects: a count, then per object its properties, its type and one chunk. Every
// chunk's body is read whole and looked at before anything is loaded.
bool objectsIntact(PACKFILE* f, std::vector<unsigned char>& body) {
    long count = 0;
    if (!readLong(f, count) || count < 0 || count > MAX_OBJECTS) return false;
    for (long i = 0; i < count; i++) {
        long type = 0;
        if (!readLong(f, type)) return false;
        while (type == DAT_PROPERTY) {
            long propType = 0, size = 0;
            if (!readLong(f, propType) || !readLong(f, size) || size < 0 || !skip(f, size))
                return false;
            if (!readLong(f, type)) return false;
        }
        // Each chunk stored as it is: no nested datafiles and no chunk packed on its own.
        long stored = 0, unpacked = 0;
        if (!readLong(f, stored) || !readLong(f, unpacked) || stored < 0 || stored != unpacked)
            return false;
        body.resize(static_cast<std::size_t>(stored));
        if (stored > 0 && pack_fread(body.data(), stored, f) != stored) return false;
        if (!objectBodySane(type, body.data(), body.size())) return false;
    }
    return true;
}

struct Expected {
    long type;
    int w = 0, h = 0;     // exact size of a bitmap, 0 for any
    bool atLeast = false; // w and h are minimums
};

Expected expectedAt(int index) {
    switch (index) {
    case OBJ_FONT_LARGE:
    case OBJ_FONT_LARGE_BACK:
    case OBJ_FONT_LARGE_FRONT:
    case OBJ_FONT_MEDIUM:
    case OBJ_FONT_MEDIUM_BACK:
    case OBJ_FONT_MEDIUM_FRONT:
    case OBJ_FONT_SMALL:
    case OBJ_FONT_SMALL_BACK:
    case OBJ_FONT_SMALL_FRONT:
        return {DAT_FONT};
    case OBJ_UNUSED_SLOT:
        return {0}; // any: the palette, found by its name, may stand here
    case OBJ_BADGE_AUTHOR:
        return {DAT_BITMAP, 64, 64, true};
    case OBJ_FLAG_ENGLISH:
    case OBJ_FLAG_GERMAN:
        return {DAT_BITMAP, 80, 60};
    case OBJ_GAME_BACKGROUND:
    case OBJ_MENU_BACKGROUND:
    case OBJ_SCREEN_BACKGROUND:
        return {DAT_BITMAP, 640, 480};
    case OBJ_MUSIC:
        return {DAT_IT_MODULE};
    default:
        return {index >= OBJ_SAMPLE_BIG_EXPLOSION ? DAT_SAMPLE : DAT_BITMAP};
    }
}

} // namespace

bool objectBodySane(long type, const unsigned char* body, std::size_t size) {
    switch (type) {
    case DAT_BITMAP:
        return bitmapSane(body, size);
    case DAT_PALETTE:
        return paletteSane(size);
    case DAT_SAMPLE:
        return sampleSane(body, size);
    case DAT_FONT:
        return fontSane(body, size);
    case DAT_IT_MODULE:
        return moduleSane(body, size);
    case DAT_DATA:
        return true;
    default:
        return false;
    }
}

bool datafileIntact(const char* path, const char* password) {
    packfile_password(password);
    PACKFILE* f = pack_fopen(path, F_READ_PACKED);
    bool intact = false;
    if (f) {
        std::vector<unsigned char> body;
        long magic = 0;
        intact = readLong(f, magic) && magic == DAT_MAGIC && objectsIntact(f, body);
        pack_fclose(f);
    }
    packfile_password(nullptr);
    return intact;
}

bool datafileMatchesObjectMap(const DATAFILE* data) {
    if (!data) return false;
    int count = 0;
    while (count <= OBJ_COUNT && data[count].type != DAT_END)
        ++count;
    if (count != OBJ_COUNT) return false;
    for (int i = 0; i < OBJ_COUNT; ++i) {
        const DATAFILE& o = data[i];
        const Expected e = expectedAt(i);
        if (e.type == 0) continue;
        if (o.type != e.type || !o.dat) return false;
        if (e.type == DAT_BITMAP) {
            const BITMAP* b = static_cast<const BITMAP*>(o.dat);
            if (bitmap_color_depth(const_cast<BITMAP*>(b)) != 8) return false;
            if (e.w && (e.atLeast ? (b->w < e.w || b->h < e.h) : (b->w != e.w || b->h != e.h)))
                return false;
        }
    }
    const DATAFILE* palette = find_datafile_object(const_cast<DATAFILE*>(data), PALETTE_NAME);
    return palette && palette->type == DAT_PALETTE && palette->dat;
}
