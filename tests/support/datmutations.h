/*
 * Works on the object list that datrepack takes apart, changing types, bodies or the list itself
 * in place, so a caller that needs the original again passes a copy. A damage is either picked by
 * name from a fixed table or drawn from the caller's random generator. Both routes share the byte
 * setters, which leave a body too short for the field untouched. The result is meant to be
 * serialized and packed again, so the damage sits inside the objects and not in the packing around
 * them.
 */
#pragma once
// Damaged copies of the game datafile's objects: the named cases players have met and a
// seeded generator of random object-level damage.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "datrepack.h"

namespace datmutations {

using datrepack::Bytes;
using datrepack::Object;

// Allegro packs four characters into a type id, so the two trailing spaces are part of the value.
constexpr long DAT_IT = DAT_ID('I', 'T', ' ', ' ');

// Gives the first match in list order, or -1 when no object has the type.
inline int findByType(const std::vector<Object>& objs, long type) {
    for (std::size_t i = 0; i < objs.size(); ++i)
        if (objs[i].type == type) return static_cast<int>(i);
    return -1;
}

// Allegro stores its datafile numbers high byte first: 7 at offset 0 becomes the bytes 0, 7.
inline void setBe16(Bytes& b, std::size_t at, unsigned v) {
    if (b.size() < at + 2) return;
    b[at] = static_cast<unsigned char>(v >> 8);
    b[at + 1] = static_cast<unsigned char>(v);
}

// Low byte first, as the fields inside an IT module are, unlike the datafile's own numbers.
inline void setLe32(Bytes& b, std::size_t at, uint32_t v) {
    if (b.size() < at + 4) return;
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// The first pattern offset of the module, pointed past its end.
inline void breakModulePattern(Bytes& m) {
    // The fixed IT header is 0xC0 bytes long, so past this check the counts read below lie inside
    // the body.
    if (m.size() < 0xC0) return;
    const unsigned orders = m[0x20] | (m[0x21] << 8), instruments = m[0x22] | (m[0x23] << 8),
                   samples = m[0x24] | (m[0x25] << 8);
    // After the header come one byte per order, then four-byte offsets for instruments, samples
    // and patterns, in that order. With 10 orders, 2 instruments and 5 samples the first pattern
    // offset is at 192 + 10 + 28 = 230.
    setLe32(m, 0xC0 + orders + 4 * (instruments + samples), static_cast<uint32_t>(m.size() + 100));
}

// A plain function pointer suffices because the lambdas in the table capture nothing.
struct Named {
    const char* name;
    void (*apply)(std::vector<Object>&);
};

// Each was seen to crash or hang the game before the objects were checked.
inline const std::vector<Named>& namedCases() {
    // The fixed indices and the type lookups presuppose the object order and contents of the
    // game's own datafile, undamaged by an earlier case.
    static const std::vector<Named> cases = {
        {"bitmap-depth-7", [](std::vector<Object>& o) { setBe16(o[0].body, 0, 7); }},
        {"bitmap-depth-1", [](std::vector<Object>& o) { setBe16(o[0].body, 0, 1); }},
        {"bitmap-depth-9", [](std::vector<Object>& o) { setBe16(o[0].body, 0, 9); }},
        {"font-header", [](std::vector<Object>& o) { setBe16(o[20].body, 0, 8); }},
        {"module-damage",
         [](std::vector<Object>& o) { breakModulePattern(o[findByType(o, DAT_IT)].body); }},
        {"221-objects", [](std::vector<Object>& o) { o.resize(221); }},
        {"font-as-data", [](std::vector<Object>& o) { o[20].type = DAT_DATA; }},
        {"bitmap-as-font", [](std::vector<Object>& o) { o[0].type = DAT_FONT; }},
        {"sample-as-data", [](std::vector<Object>& o) { o[235].type = DAT_DATA; }},
        {"palette-12-bytes",
         [](std::vector<Object>& o) { o[findByType(o, DAT_PALETTE)].body.resize(12); }},
    };
    return cases;
}

// One random object-level change: retyped, resized, dropped, duplicated or swapped objects,
// damaged headers and bodies. Returns what it did.
inline std::string mutate(std::vector<Object>& objs, std::mt19937& rng) {
    static const long types[] = {DAT_BITMAP,
                                 DAT_FONT,
                                 DAT_SAMPLE,
                                 DAT_PALETTE,
                                 DAT_DATA,
                                 DAT_IT,
                                 DAT_MIDI,
                                 DAT_FILE,
                                 DAT_FLI,
                                 DAT_RLE_SPRITE,
                                 DAT_ID('X', 'Y', 'Z', ' ')};
    // Uniform in 0..n-1. For n = 0 it yields 0 without drawing, as n - 1 would wrap around.
    auto below = [&](std::size_t n) {
        return n ? std::uniform_int_distribution<std::size_t>(0, n - 1)(rng) : 0;
    };
    if (objs.empty()) return "nothing left";
    // Fonts, samples, the palette and the music are few but have the richest headers.
    std::vector<std::size_t> rich;
    for (std::size_t i = 0; i < objs.size(); ++i)
        if (objs[i].type != DAT_BITMAP) rich.push_back(i);
    // Four draws in ten go to the rich objects; the rest range over the whole list, rich ones
    // included.
    const std::size_t at =
        (below(10) < 4 && !rich.empty()) ? rich[below(rich.size())] : below(objs.size());
    Object& o = objs[at];
    // Built before the change, so the report names the object's old type and position, and stays
    // valid once erase or insert has moved what o refers to.
    const std::string where =
        " object " + std::to_string(at) + " (" + datrepack::typeName(o.type) + ")";
    switch (below(8)) {
    case 0: {
        o.type = types[below(sizeof types / sizeof types[0])];
        return "retyped" + where + " as " + datrepack::typeName(o.type);
    }
    case 1: {
        // One time in four any length from empty to the present one, otherwise a shift of -64 to
        // +64 bytes.
        std::size_t n = below(4) == 0 ? below(o.body.size() + 1) : o.body.size() + below(129) - 64;
        // The sizes are unsigned, so shrinking below zero wraps to a huge number. A 10-byte body
        // with a draw of 3 gives 10 + 3 - 64, far above 74, and ends up empty.
        if (n > o.body.size() + 64) n = 0;
        std::size_t old = o.body.size();
        o.body.resize(n);
        // Only growth gets here; the added bytes become random instead of the zeros resize leaves.
        for (std::size_t i = old; i < n; ++i)
            o.body[i] = static_cast<unsigned char>(below(256));
        return "resized" + where + " to " + std::to_string(n);
    }
    case 2:
        objs.erase(objs.begin() + static_cast<long>(at));
        return "dropped" + where;
    case 3: {
        Object copy = o;
        // The upper bound is size + 1 so that the copy can also land at the very end.
        objs.insert(objs.begin() + static_cast<long>(below(objs.size() + 1)), copy);
        return "duplicated" + where;
    }
    case 4: {
        // May equal at, which leaves the order as it was.
        std::size_t other = below(objs.size());
        std::swap(objs[at], objs[other]);
        return "swapped" + where + " with " + std::to_string(other);
    }
    case 5: {
        std::size_t span = o.body.size() < 0xC8 ? o.body.size() : 0xC8;
        int n = 1 + static_cast<int>(below(4));
        for (int i = 0; i < n && span; ++i)
            o.body[below(span)] = static_cast<unsigned char>(below(256));
        return "damaged header of" + where;
    }
    case 6: {
        int n = 1 + static_cast<int>(below(8));
        // Flips single bits, so a bit picked twice returns to its old value.
        for (int i = 0; i < n && !o.body.empty(); ++i)
            o.body[below(o.body.size())] ^= static_cast<unsigned char>(1u << below(8));
        return "damaged body of" + where;
    }
    default: {
        // A size field of the header set to a random value: depth, width, height, length.
        std::size_t field = below(4) * 2;
        // Mostly small values under 40, close to plausible depths and sizes; one time in four
        // anything 16 bits can hold.
        unsigned v =
            below(4) == 0 ? static_cast<unsigned>(below(65536)) : static_cast<unsigned>(below(40));
        setBe16(o.body, field, v);
        return "header field " + std::to_string(field) + " = " + std::to_string(v) + " in" + where;
    }
    }
}

} // namespace datmutations
