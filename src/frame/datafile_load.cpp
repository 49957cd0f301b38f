#include "frame/datafile_load.h"

#include <allegro/internal/aintern.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "frame/byte_reader.h"
#include "frame/datacheck.h"

namespace {

// ----- one object's body as a packfile -----

// Allegro's loaders read an object through a packfile; this one reads the body in memory, so
// that a bitmap's rows or a sample's data are one copy each instead of a byte at a time.
struct Body {
    const unsigned char* p;
    std::size_t size;
    std::size_t at;
};

int bodyClose(void*) {
    return 0;
}
int bodyGetc(void* u) {
    Body* b = static_cast<Body*>(u);
    return b->at < b->size ? b->p[b->at++] : EOF;
}
int bodyUngetc(int c, void* u) {
    Body* b = static_cast<Body*>(u);
    if (b->at == 0) return EOF;
    b->at--;
    return c;
}
long bodyRead(void* to, long n, void* u) {
    Body* b = static_cast<Body*>(u);
    const std::size_t count = std::min(static_cast<std::size_t>(std::max(n, 0L)), b->size - b->at);
    std::memcpy(to, b->p + b->at, count);
    b->at += count;
    return static_cast<long>(count);
}
int bodyPutc(int, void*) {
    return EOF;
}
long bodyWrite(const void*, long, void*) {
    return 0;
}
int bodySeek(void* u, int offset) {
    Body* b = static_cast<Body*>(u);
    if (offset < 0 || static_cast<std::size_t>(offset) > b->size - b->at) return -1;
    b->at += static_cast<std::size_t>(offset);
    return 0;
}
int bodyEof(void* u) {
    Body* b = static_cast<Body*>(u);
    return b->at >= b->size;
}
int bodyError(void*) {
    return 0;
}
PACKFILE_VTABLE bodyVtable = {bodyClose, bodyGetc, bodyUngetc, bodyRead, bodyPutc,
                              bodyWrite, bodySeek, bodyEof,    bodyError};

// ----- the objects -----

// What unload_datafile frees is Allegro's: every block below comes from malloc, as its own.
struct Loading {
    DATAFILE* objects;
    long done = 0;
};

// The stored properties as Allegro keeps them: each text ended by a zero, the list by DAT_END.
// Null for none; false when there is no memory.
bool copyProperties(const StoredObject& o, DATAFILE& into) {
    int count = 0;
    for (ByteReader r{o.properties, o.propertiesSize}; r.ok && r.at < r.size; count++) {
        r.skip(8); // DAT_PROPERTY and the property's type
        r.skip(r.be32());
    }
    if (count == 0) return true;
    auto* list = static_cast<DATAFILE_PROPERTY*>(std::calloc(count + 1, sizeof(DATAFILE_PROPERTY)));
    if (!list) return false;
    list[count].type = DAT_END;
    into.prop = list;
    ByteReader r{o.properties, o.propertiesSize};
    for (int i = 0; i < count; i++) {
        r.be32(); // DAT_PROPERTY
        list[i].type = static_cast<int>(r.be32());
        const std::size_t length = r.be32();
        list[i].dat = static_cast<char*>(std::malloc(length + 1));
        if (!list[i].dat) {
            list[i].type = DAT_END;
            return false;
        }
        std::memcpy(list[i].dat, r.p + r.at, length);
        list[i].dat[length] = 0;
        r.skip(length);
    }
    return true;
}

// A sample as Allegro's loader makes it, the bits negative for stereo, from a body the check
// before loading found whole. Allegro's reads a 16-bit sample a word at a time through the
// packfile; here each word is two bytes of the body.
void* loadSample(const StoredObject& o) {
    ByteReader r{o.body, o.size};
    int bits = static_cast<int16_t>(r.be16());
    const bool stereo = bits < 0;
    if (stereo) bits = -bits;
    const int freq = static_cast<int>(r.be16());
    const uint32_t len = r.be32();
    const std::size_t values = std::size_t{len} * (stereo ? 2 : 1);
    if (!r.ok || (bits != 8 && bits != 16) || len == 0 || !r.has(values * (bits / 8)))
        return nullptr;
    SAMPLE* sample = create_sample(bits, stereo, freq, static_cast<int>(len));
    if (!sample) return nullptr;
    const unsigned char* from = o.body + r.at;
    if (bits == 8) {
        std::memcpy(sample->data, from, values);
    } else {
        auto* to = static_cast<uint16_t*>(sample->data);
        for (std::size_t i = 0; i < values; i++)
            to[i] = static_cast<uint16_t>(le16(from + 2 * i));
    }
    return sample;
}

void* loadBody(const StoredObject& o) {
    if (o.type == DAT_SAMPLE) return loadSample(o);
    for (int i = 0; i < MAX_DATAFILE_TYPES; i++) {
        const DATAFILE_TYPE& t = _datafile_type[i];
        if (t.type != o.type || !t.load) continue;
        Body body{o.body, o.size, 0};
        PACKFILE* f = pack_fopen_vtable(&bodyVtable, &body);
        if (!f) return nullptr;
        void* dat = t.load(f, static_cast<long>(o.size));
        pack_fclose(f);
        return dat;
    }
    // A type without a loader of its own is kept as its bytes, as Allegro keeps it.
    void* dat = std::malloc(std::max<std::size_t>(o.size, 1));
    if (dat) std::memcpy(dat, o.body, o.size);
    return dat;
}

bool loadObject(const StoredObject& o, void* context) {
    Loading& l = *static_cast<Loading*>(context);
    DATAFILE& into = l.objects[l.done];
    into.type = static_cast<int>(o.type);
    into.size = static_cast<long>(o.size);
    into.dat = nullptr;
    into.prop = nullptr;
    const bool loaded = copyProperties(o, into) && (into.dat = loadBody(o)) != nullptr;
    l.done++;
    l.objects[l.done].type = DAT_END; // what unload_datafile frees ends here
    return loaded;
}

} // namespace

DATAFILE* loadIntactDatafile(const char* path, const char* password) {
    std::vector<unsigned char> bytes;
    if (!readDecodedDatafile(path, password, bytes)) return nullptr;
    const long count = datafileObjectsSane(bytes);
    if (count < 0) return nullptr;
    auto* objects = static_cast<DATAFILE*>(std::calloc(count + 1, sizeof(DATAFILE)));
    if (!objects) return nullptr;
    objects[0].type = DAT_END;
    Loading loading{objects};
    if (walkDatafile(bytes.data(), bytes.size(), loadObject, &loading) < 0) {
        unload_datafile(objects); // each object loaded so far, once
        return nullptr;
    }
    return objects;
}
