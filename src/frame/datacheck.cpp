#include "frame/datacheck.h"

#include <allegro.h>

namespace {

// Far more than any datafile of ours holds; a larger count means a damaged header.
constexpr long MAX_OBJECTS = 65536;
constexpr int MAX_DEPTH = 8;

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

// A list of objects: a count, then per object its properties, its type and one chunk whose
// body is a nested list for DAT_FILE objects.
bool objectsIntact(PACKFILE* f, int depth) {
    long count = 0;
    if (depth > MAX_DEPTH || !readLong(f, count) || count < 0 || count > MAX_OBJECTS) return false;
    for (long i = 0; i < count; i++) {
        long type = 0;
        if (!readLong(f, type)) return false;
        while (type == DAT_PROPERTY) {
            long propType = 0, size = 0;
            if (!readLong(f, propType) || !readLong(f, size) || size < 0 || !skip(f, size))
                return false;
            if (!readLong(f, type)) return false;
        }
        long stored = 0, unpacked = 0;
        if (!readLong(f, stored) || !readLong(f, unpacked) || stored < 0) return false;
        if (type == DAT_FILE && unpacked >= 0) {
            if (!objectsIntact(f, depth + 1)) return false;
        } else if (!skip(f, stored)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool datafileIntact(const char* path, const char* password) {
    packfile_password(password);
    PACKFILE* f = pack_fopen(path, F_READ_PACKED);
    bool intact = false;
    if (f) {
        long magic = 0;
        intact = readLong(f, magic) && magic == DAT_MAGIC && objectsIntact(f, 0);
        pack_fclose(f);
    }
    packfile_password(nullptr);
    return intact;
}
