#pragma once
// Writes an Impulse Tracker module (sample mode, 16-bit mono samples, packed patterns).
// Layout follows the format's own technical notes: header, order list, offset tables,
// sample headers, patterns and last the sample data, each after the one before, which
// is the order DUMB's loader reads them in.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace it {

constexpr int ROWS = 64;
constexpr int MAX_CHANNELS = 64;
constexpr uint8_t NOTE_CUT = 254;
constexpr uint8_t ORDER_END = 255;
// Volume-column values above the plain volumes 0..64.
constexpr uint8_t VOLCOL_SLIDE_DOWN = 95; // + 1..9: slide down by that much per tick
// Effect letters as numbers (A = 1).
constexpr uint8_t FX_VIBRATO = 'H' - '@';
constexpr uint8_t FX_TONE_PORTA = 'G' - '@';
constexpr uint8_t FX_SPECIAL = 'S' - '@';

struct Sample {
    std::string name;      // up to 25 characters
    int c5Speed = 44100;   // playback rate at note C-5 (60)
    int volume = 64;       // default volume 0..64
    int globalVolume = 64; // 0..64
    int loopStart = -1;    // -1: no loop
    int loopEnd = -1;
    std::vector<int16_t> pcm; // signed, mono
};

struct Cell {
    int note = -1;   // 0..119 (C-0..B-9), NOTE_CUT; -1 empty
    int sample = 0;  // 1-based sample number, 0 none
    int volume = -1; // volume column 0..212, -1 empty
    int effect = 0;  // 1..26 (A..Z), 0 none
    int effectValue = 0;
    bool empty() const { return note < 0 && sample == 0 && volume < 0 && effect == 0; }
};

struct Pattern {
    int channels = 0;
    std::vector<Cell> cells; // ROWS * channels, row major
    explicit Pattern(int ch) : channels(ch), cells(static_cast<size_t>(ROWS) * ch) {}
    Cell& at(int row, int channel) { return cells[static_cast<size_t>(row) * channels + channel]; }
};

struct Module {
    std::string title;
    int speed = 6;          // ticks per row
    int tempo = 125;        // beats per minute in tracker terms (ticks = tempo * 2 / 5 Hz)
    int globalVolume = 128; // 0..128
    int mixVolume = 48;     // 0..128
    int channels = 0;       // channels in use, 1..64
    std::array<int, MAX_CHANNELS> channelPan{}; // 0..64, 32 the centre
    std::vector<int> orders; // pattern numbers; the end marker is added by the writer
    std::vector<Sample> samples;
    std::vector<Pattern> patterns;
};

std::vector<uint8_t> write(const Module& m);

} // namespace it
