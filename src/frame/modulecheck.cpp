#include "frame/modulecheck.h"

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

bool magicAt(const unsigned char* body, std::size_t size, uint32_t offset, const char* magic) {
    return offset <= size && size - offset >= 4 && body[offset] == magic[0] &&
           body[offset + 1] == magic[1] && body[offset + 2] == magic[2] &&
           body[offset + 3] == magic[3];
}

bool itSampleSane(const unsigned char* body, std::size_t size, uint32_t at) {
    if (!magicAt(body, size, at, "IMPS") || size - at < IT_SAMPLE) return false;
    const unsigned char* s = body + at;
    const unsigned flags = s[0x12];
    if (!(flags & 1)) return true; // no sample data
    if (flags & 8) return false;   // compressed samples are not ours
    const uint32_t length = le32(s + 0x30);
    const uint32_t loopBegin = le32(s + 0x34), loopEnd = le32(s + 0x38);
    const uint32_t sustainBegin = le32(s + 0x40), sustainEnd = le32(s + 0x44);
    const uint32_t pointer = le32(s + 0x48);
    if ((flags & 0x10) && !(loopBegin < loopEnd && loopEnd <= length)) return false;
    if ((flags & 0x20) && !(sustainBegin < sustainEnd && sustainEnd <= length)) return false;
    const uint64_t bytes = uint64_t{length} * ((flags & 2) ? 2 : 1) * ((flags & 4) ? 2 : 1);
    return pointer <= size && bytes <= size - pointer;
}

// Walks the packed rows: every read stays inside the pattern, notes and instrument numbers are
// ones the player knows, and there are no more rows than the header says.
bool itPatternSane(const unsigned char* body, std::size_t size, uint32_t at, unsigned items) {
    if (at == 0) return true; // an empty pattern
    if (at > size || size - at < 8) return false;
    const unsigned length = le16(body + at), rows = le16(body + at + 2);
    if (rows == 0 || rows > IT_MAX_ROWS || size - at - 8 < length) return false;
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
    if (special & 1) {
        const uint32_t messageLength = le16(body + 0x36), messageAt = le32(body + 0x38);
        if (messageAt > size || size - messageAt < messageLength) return false;
    }
    for (unsigned i = 0; i < orders; ++i) {
        unsigned order = body[IT_HEADER + i];
        if (order >= patterns && order < IT_ORDER_SKIP) return false;
    }
    const unsigned char* offsets = body + IT_HEADER + orders;
    for (unsigned i = 0; i < instruments; ++i) {
        uint32_t at = le32(offsets + 4 * i);
        if (!magicAt(body, size, at, "IMPI") || size - at < IT_INSTRUMENT) return false;
    }
    offsets += 4 * instruments;
    for (unsigned i = 0; i < samples; ++i)
        if (!itSampleSane(body, size, le32(offsets + 4 * i))) return false;
    offsets += 4 * samples;
    const unsigned items = (flags & 4) ? instruments : samples;
    for (unsigned i = 0; i < patterns; ++i)
        if (!itPatternSane(body, size, le32(offsets + 4 * i), items)) return false;
    return true;
}
