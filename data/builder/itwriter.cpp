#include "itwriter.h"

#include <algorithm>
#include <cstring>

namespace it {

namespace {

constexpr size_t HEADER_SIZE = 0xC0;
constexpr size_t SAMPLE_HEADER_SIZE = 0x50;

void put8(std::vector<uint8_t>& out, int v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
}
void put16(std::vector<uint8_t>& out, int v) {
    put8(out, v);
    put8(out, v >> 8);
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, static_cast<int>(v & 0xFFFF));
    put16(out, static_cast<int>(v >> 16));
}
void set32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++)
        out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
// A fixed-size text field, zero-padded and always zero-terminated.
void putText(std::vector<uint8_t>& out, const std::string& s, size_t size) {
    for (size_t i = 0; i < size; i++)
        put8(out, i + 1 < size && i < s.size() ? s[i] : 0);
}

// One pattern in the packed form: per filled cell a channel byte with bit 7 set, a mask
// of the fields that follow, then the fields; a zero byte ends every row.
std::vector<uint8_t> packPattern(const Pattern& p) {
    std::vector<uint8_t> data;
    for (int row = 0; row < ROWS; row++) {
        for (int ch = 0; ch < p.channels; ch++) {
            const Cell& c = p.cells[static_cast<size_t>(row) * p.channels + ch];
            if (c.empty()) continue;
            int mask = (c.note >= 0 ? 1 : 0) | (c.sample > 0 ? 2 : 0) | (c.volume >= 0 ? 4 : 0) |
                       (c.effect > 0 ? 8 : 0);
            put8(data, (ch + 1) | 0x80);
            put8(data, mask);
            if (c.note >= 0) put8(data, c.note);
            if (c.sample > 0) put8(data, c.sample);
            if (c.volume >= 0) put8(data, c.volume);
            if (c.effect > 0) {
                put8(data, c.effect);
                put8(data, c.effectValue);
            }
        }
        put8(data, 0);
    }
    return data;
}

} // namespace

std::vector<uint8_t> write(const Module& m) {
    std::vector<uint8_t> out;
    const int ordNum = static_cast<int>(m.orders.size()) + 1;
    const int smpNum = static_cast<int>(m.samples.size());
    const int patNum = static_cast<int>(m.patterns.size());

    out.insert(out.end(), {'I', 'M', 'P', 'M'});
    putText(out, m.title, 26);
    put8(out, 4);  // row highlight: beat
    put8(out, 16); // row highlight: bar
    put16(out, ordNum);
    put16(out, 0); // no instruments: notes name samples directly
    put16(out, smpNum);
    put16(out, patNum);
    put16(out, 0x0214); // made with, and compatible with, format 2.14
    put16(out, 0x0214);
    put16(out, 0x01 | 0x08); // stereo, linear slides, sample mode
    put16(out, 0);           // no message
    put8(out, m.globalVolume);
    put8(out, m.mixVolume);
    put8(out, m.speed);
    put8(out, m.tempo);
    put8(out, 128); // full panning separation
    put8(out, 0);   // pitch wheel depth
    put16(out, 0);  // message length
    put32(out, 0);  // message offset
    put32(out, 0);  // reserved
    for (int ch = 0; ch < MAX_CHANNELS; ch++)
        put8(out, ch < m.channels ? m.channelPan[ch] : 32 | 128); // unused channels are off
    for (int ch = 0; ch < MAX_CHANNELS; ch++)
        put8(out, 64);
    for (int o : m.orders)
        put8(out, o);
    put8(out, ORDER_END);

    const size_t sampleTable = out.size();
    for (int i = 0; i < smpNum; i++)
        put32(out, 0);
    const size_t patternTable = out.size();
    for (int i = 0; i < patNum; i++)
        put32(out, 0);

    std::vector<size_t> samplePointerField(smpNum);
    for (int i = 0; i < smpNum; i++) {
        const Sample& s = m.samples[i];
        const size_t at = out.size();
        set32(out, sampleTable + 4 * i, static_cast<uint32_t>(at));
        bool loop = s.loopStart >= 0 && s.loopEnd > s.loopStart;
        out.insert(out.end(), {'I', 'M', 'P', 'S'});
        putText(out, "", 12); // DOS file name
        put8(out, 0);
        put8(out, s.globalVolume);
        put8(out, 0x01 | 0x02 | (loop ? 0x10 : 0)); // present, 16-bit, looped
        put8(out, s.volume);
        putText(out, s.name, 26);
        put8(out, 0x01); // signed data
        put8(out, 32);   // default pan, not enabled
        put32(out, static_cast<uint32_t>(s.pcm.size()));
        put32(out, static_cast<uint32_t>(loop ? s.loopStart : 0));
        put32(out, static_cast<uint32_t>(loop ? s.loopEnd : 0));
        put32(out, static_cast<uint32_t>(s.c5Speed));
        put32(out, 0); // sustain loop
        put32(out, 0);
        samplePointerField[i] = out.size();
        put32(out, 0); // sample data offset, filled below
        put32(out, 0); // auto-vibrato off
        if (out.size() - at != SAMPLE_HEADER_SIZE) return {};
    }

    for (int i = 0; i < patNum; i++) {
        std::vector<uint8_t> packed = packPattern(m.patterns[i]);
        set32(out, patternTable + 4 * i, static_cast<uint32_t>(out.size()));
        put16(out, static_cast<int>(packed.size()));
        put16(out, ROWS);
        put32(out, 0);
        out.insert(out.end(), packed.begin(), packed.end());
    }

    for (int i = 0; i < smpNum; i++) {
        set32(out, samplePointerField[i], static_cast<uint32_t>(out.size()));
        for (int16_t v : m.samples[i].pcm)
            put16(out, static_cast<uint16_t>(v));
    }
    if (HEADER_SIZE + static_cast<size_t>(ordNum) != sampleTable) return {};
    return out;
}

} // namespace it
