#pragma once
// Small deterministic building blocks for the builder's sounds: a seeded noise source,
// a state-variable filter, envelopes and the final conversion to 16-bit samples.
// Everything is plain arithmetic on float buffers, so a rebuild gives the same bytes.
#include <cstdint>
#include <vector>

namespace synth {

inline constexpr double PI = 3.14159265358979323846;
using Buffer = std::vector<float>;

// White noise in -1..1 from a 32-bit xorshift generator; the seed fixes the sequence.
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    float next();
    // Uniform in 0..1 (for random times, pitches and levels).
    float unit() { return 0.5f * (next() + 1.0f); }
};

// Zero-delay-feedback state-variable filter: stable at any cutoff, so sweeps are safe.
struct Filter {
    float ic1 = 0, ic2 = 0;
    float low = 0, band = 0, high = 0;
    void run(float in, float cutoffHz, float q, float rate);
};

// A 32-bit float buffer of `seconds` of silence at `rate`.
Buffer silence(double seconds, int rate);
// exp(-t / tau), the decay of most envelopes here.
float decay(double t, double tau);
// A sine whose phase follows a changing frequency; call once per sample.
struct Sweep {
    double phase = 0;
    float next(double freqHz, int rate);
};
// A band-limited square (odd harmonics below `limitHz`) at `phase` in radians.
float squareAt(double phase, double freqHz, double limitHz);
// A band-limited sawtooth at `phase` with harmonics below `limitHz`.
float sawAt(double phase, double freqHz, double limitHz);

// Raised-cosine ramps at both ends, so a sound starts and stops at exactly zero.
void fadeEdges(Buffer& b, int rate, double inMs, double outMs);
// Removes any constant offset, then scales the loudest sample to `peak` (0..1).
void normalise(Buffer& b, float peak);
std::vector<int16_t> toPcm16(const Buffer& b);

} // namespace synth
