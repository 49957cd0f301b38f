#include "instruments.h"

#include <cmath>

#include "maths.h"
#include "synth.h"

using namespace synth;

namespace {

constexpr double MIDDLE_C = 261.6255653;
constexpr int DRUM_RATE = 44100;
// Pitched waves are built with 256 samples per cycle of middle C.
constexpr int CYCLE = 256;
constexpr int WAVE_RATE = static_cast<int>(MIDDLE_C * CYCLE + 0.5);

it::Sample make(const char* name, int c5Speed, Buffer b, float peak, double fadeInMs,
                double fadeOutMs) {
    normalise(b, peak);
    fadeEdges(b, c5Speed, fadeInMs, fadeOutMs);
    it::Sample s;
    s.name = name;
    s.c5Speed = c5Speed;
    s.pcm = toPcm16(b);
    return s;
}

it::Sample kick() {
    const int r = DRUM_RATE;
    Buffer b = silence(0.4, r);
    Sweep body;
    Noise noise(0x6B1C);
    Filter click;
    for (size_t i = 0; i < b.size(); i++) {
        double t = static_cast<double>(i) / r;
        click.run(noise.next(), 4000, 0.7f, r);
        b[i] = body.next(48 + 120 * decay(t, 0.035), r) * decay(t, 0.14) +
               0.5f * click.low * decay(t, 0.003);
    }
    return make("kick", r, b, 0.9f, 0.3, 40);
}

it::Sample snare() {
    const int r = DRUM_RATE;
    Buffer b = silence(0.28, r);
    Noise noise(0x5A4E);
    Filter hp, lp;
    for (size_t i = 0; i < b.size(); i++) {
        double t = static_cast<double>(i) / r;
        hp.run(noise.next(), 1500, 0.7f, r);
        lp.run(hp.high, 9000, 0.7f, r);
        double tone = maths::sin(2 * PI * 190 * t) + 0.6 * maths::sin(2 * PI * 330 * t);
        b[i] = 0.9f * lp.low * decay(t, 0.085) + 0.5f * static_cast<float>(tone) * decay(t, 0.045);
    }
    return make("snare", r, b, 0.9f, 0.3, 30);
}

it::Sample hat(const char* name, double seconds, double tau, uint32_t seed) {
    const int r = DRUM_RATE;
    Buffer b = silence(seconds, r);
    Noise noise(seed);
    Filter hp;
    // A few detuned square partials give the noise a metallic ring.
    const double metal[4] = {3170, 4630, 5910, 7380};
    for (size_t i = 0; i < b.size(); i++) {
        double t = static_cast<double>(i) / r;
        double ring = 0;
        for (double f : metal)
            ring += maths::sin(2 * PI * f * t) > 0 ? 0.15 : -0.15;
        hp.run(noise.next() + static_cast<float>(ring), 7000, 0.8f, r);
        b[i] = hp.high * decay(t, tau);
    }
    return make(name, r, b, 0.85f, 0.2, seconds * 150);
}

it::Sample crash() {
    const int r = DRUM_RATE;
    Buffer b = silence(1.5, r);
    Noise noise(0xC4A5);
    Filter hp, bp;
    for (size_t i = 0; i < b.size(); i++) {
        double t = static_cast<double>(i) / r;
        float n = noise.next();
        hp.run(n, 4500, 0.7f, r);
        bp.run(n, 8200, 2.5f, r);
        float attack = t < 0.002 ? static_cast<float>(t / 0.002) : 1.0f;
        b[i] = (hp.high + 0.6f * bp.band) * attack * decay(t, 0.45);
    }
    return make("crash", r, b, 0.85f, 0.2, 200);
}

// A plucked synth bass: sawtooth plus a sine for weight through a closing resonant filter.
it::Sample bass() {
    const int r = DRUM_RATE;
    const double f0 = 110.0;
    Buffer b = silence(0.9, r);
    Filter lp;
    for (size_t i = 0; i < b.size(); i++) {
        double t = static_cast<double>(i) / r;
        double phase = 2 * PI * f0 * t;
        float raw = sawAt(phase, f0, 16000) + 0.6f * static_cast<float>(maths::sin(phase));
        lp.run(raw, static_cast<float>(250 + 2200 * decay(t, 0.09)), 2.2f, r);
        b[i] = lp.low * (0.55f + 0.45f * decay(t, 0.15)) * decay(t, 1.5);
    }
    return make("bass", static_cast<int>(MIDDLE_C * r / f0 + 0.5), b, 0.9f, 1.0, 60);
}

// A chorused pad: three sawtooths 64, 63 and 65 cycles long over a 16384-sample loop.
// Every partial repeats exactly with the loop, so it sustains without a seam; a rising
// lead-in gives each chord a soft attack.
it::Sample pad() {
    const int loop = 64 * CYCLE;
    const int lead = 32 * CYCLE;
    Buffer b(static_cast<size_t>(lead + loop), 0.0f);
    const int voices[3] = {64, 63, 65};
    for (size_t i = 0; i < b.size(); i++) {
        double s = 0;
        for (int c : voices)
            for (int h = 1; h <= 30; h++)
                s += maths::sin(2 * PI * c * h * static_cast<double>(i) / loop) / h /
                     (1 + (h / 6.0) * (h / 6.0));
        b[i] = static_cast<float>(s);
    }
    normalise(b, 0.8f);
    for (int i = 0; i < lead; i++)
        b[i] *= static_cast<float>(0.5 - 0.5 * maths::cos(PI * i / lead));
    it::Sample s;
    s.name = "pad";
    s.c5Speed = WAVE_RATE;
    s.pcm = toPcm16(b);
    s.loopStart = lead;
    s.loopEnd = lead + loop;
    return s;
}

// A pulse-wave lead (25% duty) with a little bloom at the start; the last eight cycles
// have a constant level and loop.
it::Sample leadSynth() {
    const int cycles = 32, held = 24;
    Buffer b(static_cast<size_t>(cycles * CYCLE), 0.0f);
    for (size_t i = 0; i < b.size(); i++) {
        double phase = 2 * PI * static_cast<double>(i) / CYCLE;
        double s = 0;
        for (int h = 1; h <= 14; h++)
            s += 2 / (h * PI) * maths::sin(h * PI * 0.25) * maths::cos(h * phase) / (1 + h / 10.0);
        double x = static_cast<double>(i) / (held * CYCLE);
        double level = x < 1 ? 0.7 + 0.3 * (1 - x) * (1 - x) : 0.7;
        b[i] = static_cast<float>(s * level);
    }
    normalise(b, 0.85f);
    // Fade in by hand: the end of the loop must stay exactly as built.
    const int in = WAVE_RATE / 1000;
    for (int i = 0; i < in; i++)
        b[i] *= static_cast<float>(0.5 - 0.5 * maths::cos(PI * i / in));
    it::Sample s;
    s.name = "lead";
    s.c5Speed = WAVE_RATE;
    s.pcm = toPcm16(b);
    s.loopStart = held * CYCLE;
    s.loopEnd = cycles * CYCLE;
    return s;
}

// A bright pluck for the arpeggios: high partials die first, as on a string.
it::Sample pluck() {
    const int r = WAVE_RATE;
    Buffer b = silence(0.5, r);
    for (size_t i = 0; i < b.size(); i++) {
        double t = static_cast<double>(i) / r;
        double s = 0;
        for (int h = 1; h <= 24; h++)
            s += maths::sin(2 * PI * h * MIDDLE_C * t) / h * maths::exp(-t * (4 + 2.2 * h));
        b[i] = static_cast<float>(s);
    }
    return make("pluck", r, b, 0.85f, 0.5, 30);
}

} // namespace

std::vector<it::Sample> musicSamples() {
    return {kick(),
            snare(),
            hat("hat", 0.08, 0.018, 0x4A71),
            hat("open hat", 0.35, 0.11, 0x0BE7),
            crash(),
            bass(),
            pad(),
            leadSynth(),
            pluck()};
}
