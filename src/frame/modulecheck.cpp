#include "frame/modulecheck.h"

#include <algorithm>
#include <array>

#include "frame/byte_reader.h"

namespace {

constexpr std::size_t IT_HEADER = 0xC0;
constexpr std::size_t IT_INSTRUMENT = 554;
constexpr std::size_t IT_SAMPLE = 0x50;
constexpr unsigned IT_MAX_ITEMS = 256;
constexpr unsigned IT_MAX_ROWS = 256;
constexpr unsigned IT_LAST_NOTE = 119;
constexpr unsigned IT_NOTE_FADE = 246; // 120..253 fade; 254 cut; 255 off
constexpr unsigned IT_ORDER_SKIP = 254;
constexpr unsigned IT_MIN_TEMPO = 31;
constexpr unsigned IT_MAX_VOLUME = 128;
// DUMB steps through a sample in 16.16 fixed point: played more than 32768 times faster than
// the output (44100 Hz) the step wraps and the mixer never gets to the end. The highest note
// (59 semitones above C-5), slid up as far as the player goes (about five octaves) and bent up
// by a pitch envelope, hangs the mixer from a rate at C-5 somewhere between 600000 and 1000000;
// 200000 leaves room, and the game's own samples go up to 104888.
constexpr uint32_t IT_MAX_C5_SPEED = 200000;

// Something DUMB reads from the file: it reads them in the order of their offsets, from the
// front and never back, so they must lie after the header's tables and must not overlap.
struct Extent {
    uint32_t at;
    uint32_t length;
};
// Instruments, sample headers, sample data, patterns and the message.
constexpr std::size_t MAX_EXTENTS = 4 * IT_MAX_ITEMS + 1;
using Extents = std::array<Extent, MAX_EXTENTS>;

bool inOrderAndApart(Extents& extents, std::size_t count, std::size_t tablesEnd) {
    std::sort(extents.begin(), extents.begin() + count,
              [](const Extent& a, const Extent& b) { return a.at < b.at; });
    uint64_t free = tablesEnd;
    for (std::size_t i = 0; i < count; ++i) {
        if (extents[i].at < free) return false;
        // An empty one still has a place of its own: DUMB may read a neighbour at the same
        // offset first and then cannot go back.
        free = uint64_t{extents[i].at} + std::max<uint32_t>(extents[i].length, 1);
    }
    return true;
}

bool magicAt(const unsigned char* body, std::size_t size, uint32_t offset, const char* magic) {
    return offset <= size && size - offset >= 4 && body[offset] == magic[0] &&
           body[offset + 1] == magic[1] && body[offset + 2] == magic[2] &&
           body[offset + 3] == magic[3];
}

bool itSampleSane(const unsigned char* body, std::size_t size, uint32_t at, Extents& extents,
                  std::size_t& count) {
    if (!magicAt(body, size, at, "IMPS") || size - at < IT_SAMPLE) return false;
    extents[count++] = {at, IT_SAMPLE};
    const unsigned char* s = body + at;
    const unsigned flags = s[0x12];
    if (!(flags & 1)) return true; // no sample data
    if (flags & 8) return false;   // compressed samples are not ours
    // A speed of 0 makes DUMB's mixer divide by zero; see IT_MAX_C5_SPEED for the top.
    const uint32_t c5Speed = le32(s + 0x3C);
    if (c5Speed == 0 || c5Speed > IT_MAX_C5_SPEED) return false;
    const uint32_t length = le32(s + 0x30);
    const uint32_t loopBegin = le32(s + 0x34), loopEnd = le32(s + 0x38);
    const uint32_t sustainBegin = le32(s + 0x40), sustainEnd = le32(s + 0x44);
    const uint32_t pointer = le32(s + 0x48);
    if ((flags & 0x10) && !(loopBegin < loopEnd && loopEnd <= length)) return false;
    if ((flags & 0x20) && !(sustainBegin < sustainEnd && sustainEnd <= length)) return false;
    const uint64_t bytes = uint64_t{length} * ((flags & 2) ? 2 : 1) * ((flags & 4) ? 2 : 1);
    if (pointer > size || bytes > size - pointer) return false;
    extents[count++] = {pointer, static_cast<uint32_t>(bytes)};
    return true;
}

// Walks the packed rows: every read stays inside the pattern, notes and instrument numbers are
// ones the player knows, and there are no more rows than the header says.
bool itPatternSane(const unsigned char* body, std::size_t size, uint32_t at, unsigned items,
                   Extents& extents, std::size_t& count) {
    if (at == 0) return true; // an empty pattern
    if (at > size || size - at < 8) return false;
    const unsigned length = le16(body + at), rows = le16(body + at + 2);
    if (rows == 0 || rows > IT_MAX_ROWS || size - at - 8 < length) return false;
    extents[count++] = {at, 8 + length};
    ByteReader r{body + at + 8, length};
    unsigned lastMask[64] = {};
    unsigned row = 0;
    while (r.at < length) {
        unsigned channelVariable = r.byte();
        if (channelVariable == 0) {
            if (++row > rows) return false;
            continue;
        }
        const unsigned channel = (channelVariable - 1) & 63;
        if (channelVariable & 0x80) lastMask[channel] = r.byte();
        const unsigned mask = lastMask[channel];
        if (mask & 1) {
            unsigned note = r.byte();
            if (note > IT_LAST_NOTE && note < IT_NOTE_FADE) return false;
        }
        if (mask & 2) {
            if (r.byte() > items) return false;
        }
        if (mask & 4) r.byte();
        if (mask & 8) r.skip(2);
        if (!r.ok) return false;
    }
    return row <= rows;
}

} // namespace

bool moduleSane(const unsigned char* body, std::size_t size) {
    if (size < IT_HEADER || !magicAt(body, size, 0, "IMPM")) return false;
    const unsigned orders = le16(body + 0x20), instruments = le16(body + 0x22),
                   samples = le16(body + 0x24), patterns = le16(body + 0x26);
    const unsigned flags = le16(body + 0x2C), special = le16(body + 0x2E);
    if (orders == 0 || orders > IT_MAX_ITEMS || instruments > IT_MAX_ITEMS ||
        samples > IT_MAX_ITEMS || patterns > IT_MAX_ITEMS)
        return false;
    const std::size_t tables =
        IT_HEADER + orders + 4 * (std::size_t{instruments} + samples + patterns);
    if (tables > size) return false;
    // DUMB gives up on a module that asks for or carries an embedded MIDI configuration, and
    // Allegro's loader then frees the failed object twice: refuse it here.
    if ((flags & 0x80) || (special & 8)) return false;
    // DUMB divides by the tempo; speed and volumes as the format allows them.
    const unsigned globalVolume = body[0x30], mixVolume = body[0x31], speed = body[0x32],
                   tempo = body[0x33];
    if (globalVolume > IT_MAX_VOLUME || mixVolume > IT_MAX_VOLUME || speed == 0 ||
        tempo < IT_MIN_TEMPO)
        return false;
    Extents extents;
    std::size_t count = 0;
    if (special & 1) {
        const uint32_t messageLength = le16(body + 0x36), messageAt = le32(body + 0x38);
        if (messageAt > size || size - messageAt < messageLength) return false;
        extents[count++] = {messageAt, messageLength};
    }
    for (unsigned i = 0; i < orders; ++i) {
        unsigned order = body[IT_HEADER + i];
        if (order >= patterns && order < IT_ORDER_SKIP) return false;
    }
    const unsigned char* offsets = body + IT_HEADER + orders;
    for (unsigned i = 0; i < instruments; ++i) {
        uint32_t at = le32(offsets + 4 * i);
        if (!magicAt(body, size, at, "IMPI") || size - at < IT_INSTRUMENT) return false;
        extents[count++] = {at, IT_INSTRUMENT};
    }
    offsets += 4 * instruments;
    for (unsigned i = 0; i < samples; ++i)
        if (!itSampleSane(body, size, le32(offsets + 4 * i), extents, count)) return false;
    offsets += 4 * samples;
    const unsigned items = (flags & 4) ? instruments : samples;
    for (unsigned i = 0; i < patterns; ++i)
        if (!itPatternSane(body, size, le32(offsets + 4 * i), items, extents, count)) return false;
    return inOrderAndApart(extents, count, tables);
}
