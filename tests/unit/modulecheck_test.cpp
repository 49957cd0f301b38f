// The music module check on small hand-made Impulse Tracker modules: one sample, one pattern,
// each case one change away from a module DUMB loads and plays.
#include <gtest/gtest.h>

#include <aldumb.h>

#include <cstdint>
#include <vector>

#include "frame/modulecheck.h"

namespace {

using Bytes = std::vector<unsigned char>;

void put16(Bytes& b, std::size_t at, unsigned v) {
    b[at] = v & 0xFF;
    b[at + 1] = (v >> 8) & 0xFF;
}

void put32(Bytes& b, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = (v >> (8 * i)) & 0xFF;
}

// Where the parts of the small module lie: header, two orders, one sample offset, one pattern
// offset, the sample header, the pattern, the sample's 64 bytes, a 4-byte message.
constexpr std::size_t ORDERS = 0xC0;
constexpr std::size_t SAMPLE_OFFSET = ORDERS + 2;
constexpr std::size_t PATTERN_OFFSET = SAMPLE_OFFSET + 4;
constexpr std::size_t TABLES_END = PATTERN_OFFSET + 4;
constexpr std::size_t SAMPLE_HEADER = TABLES_END;
constexpr std::size_t PATTERN = SAMPLE_HEADER + 0x50;
// One note on channel 1 (C-5 of sample 1) in the first row, then 63 empty rows.
const unsigned char PATTERN_ROWS[] = {0x81, 3, 60, 1, 0};
constexpr std::size_t PATTERN_ROWS_LENGTH = sizeof PATTERN_ROWS + 63;
constexpr std::size_t SAMPLE_DATA = PATTERN + 8 + PATTERN_ROWS_LENGTH;
constexpr uint32_t SAMPLE_LENGTH = 64;
constexpr std::size_t MESSAGE = SAMPLE_DATA + SAMPLE_LENGTH;
constexpr std::size_t MODULE_SIZE = MESSAGE + 4;

Bytes smallModule() {
    Bytes m(MODULE_SIZE, 0);
    m[0] = 'I', m[1] = 'M', m[2] = 'P', m[3] = 'M';
    put16(m, 0x20, 2);     // orders
    put16(m, 0x22, 0);     // instruments
    put16(m, 0x24, 1);     // samples
    put16(m, 0x26, 1);     // patterns
    put16(m, 0x28, 0x214); // made with
    put16(m, 0x2A, 0x214); // compatible with
    put16(m, 0x2C, 1 | 8); // stereo, linear slides
    put16(m, 0x2E, 1);     // a message
    m[0x30] = 128;         // global volume
    m[0x31] = 48;          // mixing volume
    m[0x32] = 6;           // speed
    m[0x33] = 125;         // tempo
    m[0x34] = 128;         // separation
    put16(m, 0x36, 4);     // message length
    put32(m, 0x38, MESSAGE);
    for (int c = 0; c < 64; ++c)
        m[0x40 + c] = 32, m[0x80 + c] = 64;
    m[ORDERS] = 0, m[ORDERS + 1] = 255;
    put32(m, SAMPLE_OFFSET, SAMPLE_HEADER);
    put32(m, PATTERN_OFFSET, PATTERN);

    m[SAMPLE_HEADER] = 'I', m[SAMPLE_HEADER + 1] = 'M', m[SAMPLE_HEADER + 2] = 'P',
    m[SAMPLE_HEADER + 3] = 'S';
    m[SAMPLE_HEADER + 0x11] = 64; // global volume
    m[SAMPLE_HEADER + 0x12] = 1;  // has data: 8-bit mono, no loop
    m[SAMPLE_HEADER + 0x13] = 64; // volume
    m[SAMPLE_HEADER + 0x2E] = 1;  // signed
    put32(m, SAMPLE_HEADER + 0x30, SAMPLE_LENGTH);
    put32(m, SAMPLE_HEADER + 0x3C, 8363); // C-5 speed
    put32(m, SAMPLE_HEADER + 0x48, SAMPLE_DATA);

    put16(m, PATTERN, PATTERN_ROWS_LENGTH);
    put16(m, PATTERN + 2, 64);
    for (std::size_t i = 0; i < sizeof PATTERN_ROWS; ++i)
        m[PATTERN + 8 + i] = PATTERN_ROWS[i];
    for (uint32_t i = 0; i < SAMPLE_LENGTH; ++i)
        m[SAMPLE_DATA + i] = (i * 7) & 0xFF;
    m[MESSAGE] = 'Z', m[MESSAGE + 1] = 'a', m[MESSAGE + 2] = 'r', m[MESSAGE + 3] = 'n';
    return m;
}

struct Case {
    const char* what;
    void (*edit)(Bytes&);
    bool sane;
};

const Case CASES[] = {
    {"the small module as made", [](Bytes&) {}, true},
    // DUMB divides by the tempo while it walks the song at load time.
    {"tempo 0", [](Bytes& m) { m[0x33] = 0; }, false},
    {"tempo 30, below the format's least", [](Bytes& m) { m[0x33] = 30; }, false},
    {"tempo 31, the format's least", [](Bytes& m) { m[0x33] = 31; }, true},
    {"speed 0", [](Bytes& m) { m[0x32] = 0; }, false},
    {"global volume 129", [](Bytes& m) { m[0x30] = 129; }, false},
    {"mixing volume 129", [](Bytes& m) { m[0x31] = 129; }, false},
    {"mixing volume 128", [](Bytes& m) { m[0x31] = 128; }, true},
    // DUMB's mixer divides by the sample's speed, and a step of more than 32768 samples per
    // output sample never ends.
    {"sample speed 0", [](Bytes& m) { put32(m, SAMPLE_HEADER + 0x3C, 0); }, false},
    {"sample speed 200000", [](Bytes& m) { put32(m, SAMPLE_HEADER + 0x3C, 200000); }, true},
    {"sample speed 200001", [](Bytes& m) { put32(m, SAMPLE_HEADER + 0x3C, 200001); }, false},
    {"sample speed 9999999", [](Bytes& m) { put32(m, SAMPLE_HEADER + 0x3C, 9999999); }, false},
    {"speed 0 of a sample without data",
     [](Bytes& m) {
         put32(m, SAMPLE_HEADER + 0x3C, 0);
         m[SAMPLE_HEADER + 0x12] = 0;
     },
     true},
    // DUMB reads the parts front to back and cannot go back: a part inside the header's
    // tables or inside another part fails the load, and Allegro then frees the object twice.
    {"message inside the header", [](Bytes& m) { put32(m, 0x38, 0); }, false},
    {"message over the sample data", [](Bytes& m) { put32(m, 0x38, SAMPLE_DATA + 8); }, false},
    {"empty message inside the pattern",
     [](Bytes& m) {
         put16(m, 0x36, 0);
         put32(m, 0x38, PATTERN + 4);
     },
     false},
    {"empty message where the pattern starts",
     [](Bytes& m) {
         put16(m, 0x36, 0);
         put32(m, 0x38, PATTERN);
     },
     false},
    {"empty message at the end",
     [](Bytes& m) {
         put16(m, 0x36, 0);
         put32(m, 0x38, MODULE_SIZE);
     },
     true},
    {"sample data over the pattern", [](Bytes& m) { put32(m, SAMPLE_HEADER + 0x48, PATTERN + 8); },
     false},
    {"sample data over its own header",
     [](Bytes& m) { put32(m, SAMPLE_HEADER + 0x48, SAMPLE_HEADER); }, false},
    {"message over the offset tables", [](Bytes& m) { put32(m, 0x38, SAMPLE_OFFSET); }, false},
    // DUMB gives up on an embedded MIDI configuration.
    {"asks for a MIDI configuration", [](Bytes& m) { put16(m, 0x2C, 1 | 8 | 0x80); }, false},
    {"carries a MIDI configuration", [](Bytes& m) { put16(m, 0x2E, 1 | 8); }, false},
};

TEST(ModuleCheck, EachCaseOneChangeFromASoundModule) {
    for (const Case& c : CASES) {
        Bytes m = smallModule();
        c.edit(m);
        EXPECT_EQ(c.sane, moduleSane(m.data(), m.size())) << c.what;
    }
}

// What the check lets through, DUMB loads: the fixture is a real module, so the refusals above
// come from the one change each makes.
TEST(ModuleCheck, AcceptedCasesLoadAndRenderInDumb) {
    for (const Case& c : CASES) {
        if (!c.sane) continue;
        Bytes m = smallModule();
        c.edit(m);
        DUMBFILE* f = dumbfile_open_memory(reinterpret_cast<const char*>(m.data()),
                                           static_cast<long>(m.size()));
        ASSERT_NE(nullptr, f);
        DUH* duh = dumb_read_it(f);
        dumbfile_close(f);
        ASSERT_NE(nullptr, duh) << c.what;
        DUH_SIGRENDERER* sr = duh_start_sigrenderer(duh, 0, 2, 0);
        ASSERT_NE(nullptr, sr) << c.what;
        short buffer[2 * 1024];
        EXPECT_EQ(1024, duh_render(sr, 16, 0, 1.0f, 65536.0f / 44100, 1024, buffer)) << c.what;
        duh_end_sigrenderer(sr);
        unload_duh(duh);
    }
}

} // namespace
