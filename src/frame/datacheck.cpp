#include "frame/datacheck.h"

#include <algorithm>
#include <cstdint>

#include "frame/byte_reader.h"
#include "frame/modulecheck.h"
#include "frame/objects.h"
#include "frame/packed_file.h"

namespace {

// Far more than any datafile of ours holds; a larger count means a damaged header.
constexpr long MAX_OBJECTS = 65536;

// ----- the decoded stream -----

// A 32-bit big-endian field with its sign, as Allegro reads it.
long signed32(ByteReader& r) {
    long value = static_cast<long>(r.be32());
    if (value & 0x80000000L) value -= 0x100000000L;
    return value;
}

// The decoded stream is read in blocks of this; room for about three times the file's size is
// made at once, up to the last figure (more than any datafile of ours decodes to).
constexpr long READ_BLOCK = 1 << 16;
constexpr std::size_t MOST_RESERVED = std::size_t{16} << 20;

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

} // namespace

long walkDatafile(const unsigned char* bytes, std::size_t size,
                  bool (*each)(const StoredObject&, void*), void* context) {
    ByteReader r{bytes, size};
    if (signed32(r) != DAT_MAGIC || !r.ok) return -1;
    const long count = signed32(r);
    if (!r.ok || count < 0 || count > MAX_OBJECTS) return -1;
    for (long i = 0; i < count; i++) {
        StoredObject o{};
        o.properties = r.p + r.at;
        o.type = signed32(r);
        if (!r.ok) return -1;
        while (o.type == DAT_PROPERTY) {
            signed32(r); // the property's own type
            const long length = signed32(r);
            if (!r.ok || length < 0) return -1;
            r.skip(static_cast<std::size_t>(length));
            const std::size_t end = r.at;
            o.type = signed32(r);
            if (!r.ok) return -1;
            o.propertiesSize = static_cast<std::size_t>(r.p + end - o.properties);
        }
        // Each chunk stored as it is: no nested datafiles and no chunk packed on its own.
        const long stored = signed32(r), unpacked = signed32(r);
        if (!r.ok || stored < 0 || stored != unpacked) return -1;
        o.size = static_cast<std::size_t>(stored);
        if (!r.has(o.size)) return -1;
        o.body = r.p + r.at;
        if (!each(o, context)) return -1;
        r.skip(o.size);
    }
    return count;
}

bool readDecodedDatafile(const char* path, const char* password,
                         std::vector<unsigned char>& bytes) {
    // The datafile as the game's builder writes it is decoded in one loop; any other form of
    // file is read by Allegro, which knows them all.
    if (decodePackedFile(path, password, bytes)) return true;
    bytes.clear();
    packfile_password(password);
    PACKFILE* f = pack_fopen(path, F_READ_PACKED);
    if (f) {
        const uint64_t onDisk = file_size_ex(path);
        bytes.reserve(static_cast<std::size_t>(std::min<uint64_t>(onDisk * 3, MOST_RESERVED)));
        for (;;) {
            const std::size_t at = bytes.size();
            bytes.resize(at + READ_BLOCK);
            const long got = pack_fread(bytes.data() + at, READ_BLOCK, f);
            bytes.resize(at + static_cast<std::size_t>(got > 0 ? got : 0));
            if (got < READ_BLOCK) break;
        }
        pack_fclose(f);
    }
    packfile_password(nullptr);
    return f != nullptr;
}

long datafileObjectsSane(const std::vector<unsigned char>& bytes) {
    return walkDatafile(
        bytes.data(), bytes.size(),
        [](const StoredObject& o, void*) { return objectBodySane(o.type, o.body, o.size); },
        nullptr);
}

namespace {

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
    std::vector<unsigned char> bytes;
    return readDecodedDatafile(path, password, bytes) && datafileObjectsSane(bytes) >= 0;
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
