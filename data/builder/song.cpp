// The game music, "Skyline Alert": an A-minor arcade piece at 140 beats per minute in ten
// channels (kick, snare, hats, bass, a three-voice pad, lead, arpeggio pluck, crash).
// Each pattern is four bars described by one Section below: chords, a lead line written
// as sixteenth notes, and which drum, bass and arpeggio figures play. A game hears the
// loop many times over, so it breathes: it opens without kick and snare, drops the drums
// for the breakdown and again for a bridge after the high verse, and the choruses carry
// the loudest lead. The order list plays thirteen patterns (about 89 seconds) and then
// starts again from the top; the last section ends on E major so that the return to the
// opening A minor resolves.
#include <cstring>
#include <string>

#include "audio.h"
#include "instruments.h"
#include "itwriter.h"

namespace {

enum Channel : int {
    CH_KICK,
    CH_SNARE,
    CH_HAT,
    CH_BASS,
    CH_PAD,
    CH_LEAD = CH_PAD + 3,
    CH_ARP,
    CH_CRASH,
    CHANNELS
};

constexpr int C5 = 60; // tracker note numbers: octave * 12 + semitone

struct Chord {
    const char* name;
    int bass;   // root in the bass register
    int pad[3]; // close voicing around middle C
};

constexpr Chord CHORDS[] = {
    {"Am", 45, {57, 60, 64}}, {"F", 41, {57, 60, 65}}, {"C", 48, {55, 60, 64}},
    {"G", 43, {55, 59, 62}},  {"E", 40, {56, 59, 64}}, {"Dm", 38, {57, 62, 65}},
};

enum Kick { KICK_NONE, KICK_FOUR, KICK_HALF };
enum Hats { HATS_NONE, HATS_EIGHTHS, HATS_DRIVE };
enum Bass { BASS_DRIVE, BASS_GALLOP, BASS_LONG };

struct Section {
    const char* chords[4];
    const char* lead; // 64 sixteenths: a note (A4, G#5), "." holds, "-" stops; null: no lead
    int leadShift;    // semitones
    int leadVolume;
    Kick kick;
    bool snare;
    bool fill; // snare roll through the second half of the last bar
    Hats hats;
    Bass bass;
    bool arp;
    bool crash;
};

const char* const VERSE_A = "A4 . C5 . E5 . . . D5 . C5 . D5 . E5 . "
                            "F5 . . . E5 . . . C5 . . . A4 . . . "
                            "G4 . C5 . E5 . . . D5 . C5 . D5 . E5 . "
                            "D5 . . . . . . . B4 . . . G4 . - .";
const char* const VERSE_B = "A4 . C5 . E5 . . . D5 . C5 . D5 . E5 . "
                            "A5 . . . G5 . F5 . E5 . . . C5 . . . "
                            "E5 . G5 . C6 . . . B5 . G5 . E5 . G5 . "
                            "G#5 . . . . . . . E5 . F#5 . G#5 . B5 .";
const char* const CHORUS_A = "C6 . . . A5 . . . F5 . A5 . C6 . D6 . "
                             "D6 . . . B5 . . . G5 . B5 . D6 . E6 . "
                             "E6 . . . . . . . C6 . . . A5 . . . "
                             "B5 . C6 . B5 . A5 . G5 . . . E5 . - .";
const char* const CHORUS_B = "C6 . . . A5 . . . F5 . A5 . C6 . D6 . "
                             "D6 . . . B5 . . . G5 . B5 . D6 . F6 . "
                             "E6 . . . D6 . . . B5 . . . G#5 . . . "
                             "A5 . . . . . . . . . . . - . . .";
const char* const BREAK_LINE = "F5 . . . . . . . . . . . E5 . D5 . "
                               "E5 . . . . . . . . . . . C5 . . . "
                               "D5 . . . . . . . F5 . . . A5 . . . "
                               "G#5 . . . . . . . . . . . - . . .";
const char* const BUILD_LINE = "D5 . F5 . A5 . D6 . C6 . A5 . F5 . A5 . "
                               "C6 . . . B5 . A5 . E5 . . . A5 . . . "
                               "F5 . A5 . C6 . F6 . E6 . C6 . A5 . C6 . "
                               "B5 . . . . . . . G#5 . . . E5 . - .";
const char* const OUTRO_LINE = "A5 . . . C6 . . . A5 . . . F5 . . . "
                               "B5 . . . D6 . . . B5 . . . G5 . . . "
                               "G#5 . . . B5 . . . E6 . . . D6 . . . "
                               "B5 . . . . . . . G#5 . . . E5 . - .";

const Section SECTIONS[] = {
    // intro: hats, pad, bass and arpeggio only; the drums come in with the verse
    {{"Am", "F", "C", "G"},
     nullptr,
     0,
     0,
     KICK_NONE,
     false,
     false,
     HATS_EIGHTHS,
     BASS_LONG,
     true,
     false},
    // verse
    {{"Am", "F", "C", "G"},
     VERSE_A,
     0,
     36,
     KICK_FOUR,
     true,
     false,
     HATS_EIGHTHS,
     BASS_DRIVE,
     false,
     true},
    {{"Am", "F", "C", "E"},
     VERSE_B,
     0,
     36,
     KICK_FOUR,
     true,
     true,
     HATS_EIGHTHS,
     BASS_DRIVE,
     true,
     false},
    // chorus
    {{"F", "G", "Am", "Am"},
     CHORUS_A,
     0,
     52,
     KICK_FOUR,
     true,
     false,
     HATS_DRIVE,
     BASS_GALLOP,
     false,
     true},
    {{"F", "G", "E", "Am"},
     CHORUS_B,
     0,
     52,
     KICK_FOUR,
     true,
     false,
     HATS_DRIVE,
     BASS_GALLOP,
     true,
     false},
    // breakdown: the drums drop out under a slow lead; then the build-up
    {{"Dm", "Am", "Dm", "E"},
     BREAK_LINE,
     0,
     32,
     KICK_NONE,
     false,
     false,
     HATS_NONE,
     BASS_LONG,
     false,
     true},
    {{"Dm", "Am", "F", "E"},
     BUILD_LINE,
     0,
     38,
     KICK_FOUR,
     true,
     true,
     HATS_EIGHTHS,
     BASS_DRIVE,
     true,
     false},
    // the verse an octave up, the last chorus and the turnaround
    {{"Am", "F", "C", "G"},
     VERSE_A,
     12,
     36,
     KICK_FOUR,
     true,
     false,
     HATS_DRIVE,
     BASS_DRIVE,
     true,
     true},
    {{"F", "G", "Am", "Am"},
     CHORUS_A,
     0,
     52,
     KICK_FOUR,
     true,
     false,
     HATS_DRIVE,
     BASS_GALLOP,
     true,
     true},
    {{"F", "G", "E", "E"},
     OUTRO_LINE,
     0,
     46,
     KICK_FOUR,
     true,
     true,
     HATS_DRIVE,
     BASS_DRIVE,
     true,
     false},
    // bridge after the high verse: half-time kick, the arpeggio and the second verse line
    // an octave down, a breath before the verse returns
    {{"Dm", "F", "C", "E"},
     VERSE_B,
     -12,
     40,
     KICK_HALF,
     false,
     false,
     HATS_NONE,
     BASS_LONG,
     true,
     false},
};

// Patterns in playing order; the bridge (10) follows the high verse, and 2 returns before the
// last chorus, which is played twice.
const int ORDERS[] = {0, 1, 2, 3, 4, 5, 6, 7, 10, 2, 8, 8, 9};

const Chord& chord(const char* name) {
    for (const Chord& c : CHORDS)
        if (std::strcmp(c.name, name) == 0) return c;
    return CHORDS[0];
}

void put(it::Pattern& p, int row, int ch, int note, int sample, int volume) {
    it::Cell& c = p.at(row, ch);
    c.note = note;
    c.sample = sample;
    c.volume = volume;
}

void drums(it::Pattern& p, const Section& s) {
    for (int bar = 0; bar < 4; bar++) {
        const int r0 = bar * 16;
        for (int step = 0; step < 16; step++) {
            const int row = r0 + step;
            bool kick = (s.kick == KICK_FOUR && step % 4 == 0) ||
                        (s.kick == KICK_HALF && (step == 0 || step == 10));
            if (kick) put(p, row, CH_KICK, C5, SMP_KICK, 44);
            bool rolling = s.fill && bar == 3 && step >= 8;
            if (rolling)
                put(p, row, CH_SNARE, C5, SMP_SNARE, 22 + (step - 8) * 5);
            else if (s.snare && (step == 4 || step == 12))
                put(p, row, CH_SNARE, C5, SMP_SNARE, 44);
            if (s.hats == HATS_EIGHTHS && step % 2 == 0)
                put(p, row, CH_HAT, C5, SMP_HAT, step % 4 == 2 ? 26 : 18);
            if (s.hats == HATS_DRIVE) {
                if (step % 4 == 2)
                    put(p, row, CH_HAT, C5, SMP_OPEN_HAT, 20);
                else
                    put(p, row, CH_HAT, C5, SMP_HAT, step % 2 ? 12 : 22);
            }
        }
    }
    if (s.crash) put(p, 0, CH_CRASH, C5, SMP_CRASH, 34);
}

void bassAndPad(it::Pattern& p, const Section& s) {
    static const int driveOctave[8] = {0, 0, 12, 0, 0, 12, 0, 12};
    static const int gallopRows[12] = {0, 2, 3, 4, 6, 7, 8, 10, 11, 12, 14, 15};
    for (int bar = 0; bar < 4; bar++) {
        const Chord& c = chord(s.chords[bar]);
        const int r0 = bar * 16;
        if (s.bass == BASS_DRIVE)
            for (int i = 0; i < 8; i++)
                put(p, r0 + 2 * i, CH_BASS, c.bass + driveOctave[i], SMP_BASS, i % 2 ? 38 : 48);
        if (s.bass == BASS_GALLOP)
            for (int i = 0; i < 12; i++) {
                int row = gallopRows[i];
                put(p, r0 + row, CH_BASS, c.bass + (row % 4 == 3 ? 12 : 0), SMP_BASS,
                    row % 4 ? 36 : 48);
            }
        if (s.bass == BASS_LONG) {
            put(p, r0, CH_BASS, c.bass, SMP_BASS, 50);
            put(p, r0 + 10, CH_BASS, c.bass, SMP_BASS, 34);
        }
        // The pad re-strikes every bar and slides out over the last two sixteenths. It sits
        // back where the kick is out, so those sections breathe.
        const int padVolume = s.kick == KICK_NONE ? 17 : 26;
        for (int v = 0; v < 3; v++) {
            put(p, r0, CH_PAD + v, c.pad[v], SMP_PAD, padVolume);
            p.at(r0 + 14, CH_PAD + v).volume = it::VOLCOL_SLIDE_DOWN + 3;
            p.at(r0 + 15, CH_PAD + v).volume = it::VOLCOL_SLIDE_DOWN + 3;
        }
        if (s.arp) {
            static const int order[8] = {0, 1, 2, 1, 3, 2, 1, 2};
            const int tones[4] = {c.pad[0] + 12, c.pad[1] + 12, c.pad[2] + 12, c.pad[0] + 24};
            for (int step = 0; step < 16; step++)
                put(p, r0 + step, CH_ARP, tones[order[step % 8]], SMP_PLUCK, step % 2 ? 14 : 20);
        }
    }
}

int parseNote(const std::string& t) {
    static const int semis[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    int semitone = semis[t[0] - 'A'];
    size_t i = 1;
    if (t[i] == '#') {
        semitone++;
        i++;
    }
    return (t[i] - '0') * 12 + semitone;
}

// Notes start with their volume; a note held for a while gets vibrato after a beat.
void leadLine(it::Pattern& p, const Section& s) {
    if (!s.lead) return;
    std::string text = s.lead;
    int row = 0, noteRow = -1;
    size_t pos = 0;
    while (row < it::ROWS && pos < text.size()) {
        size_t end = text.find(' ', pos);
        if (end == std::string::npos) end = text.size();
        std::string tok = text.substr(pos, end - pos);
        pos = end + 1;
        if (tok.empty()) continue;
        if (tok == ".") {
            if (noteRow >= 0 && row - noteRow >= 4) {
                it::Cell& c = p.at(row, CH_LEAD);
                c.effect = it::FX_VIBRATO;
                c.effectValue = 0x54;
            }
        } else if (tok == "-") {
            p.at(row, CH_LEAD).note = it::NOTE_CUT;
            noteRow = -1;
        } else {
            put(p, row, CH_LEAD, parseNote(tok) + s.leadShift, SMP_LEAD, s.leadVolume);
            noteRow = row;
        }
        row++;
    }
}

} // namespace

std::vector<uint8_t> buildMusicModule() {
    it::Module m;
    m.title = "Zarnok - Skyline Alert";
    m.speed = 6;
    m.tempo = 140;
    m.globalVolume = 128;
    m.mixVolume = 52;
    m.channels = CHANNELS;
    const int pans[CHANNELS] = {32, 28, 42, 32, 16, 32, 48, 30, 44, 24};
    for (int ch = 0; ch < CHANNELS; ch++)
        m.channelPan[ch] = pans[ch];
    m.samples = musicSamples();
    for (const Section& s : SECTIONS) {
        it::Pattern p(CHANNELS);
        drums(p, s);
        bassAndPad(p, s);
        leadLine(p, s);
        m.patterns.push_back(p);
    }
    m.orders.assign(std::begin(ORDERS), std::end(ORDERS));
    return it::write(m);
}
