#include "synth.h"

#include <algorithm>
#include <cmath>

#include "maths.h"

namespace synth {

float Noise::next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
}

void Filter::run(float in, float cutoffHz, float q, float rate) {
    float fc = std::min(cutoffHz, rate * 0.45f);
    float g = static_cast<float>(maths::tan(PI * fc / rate));
    float k = 1.0f / q;
    float a1 = 1.0f / (1.0f + g * (g + k));
    float a2 = g * a1;
    float a3 = g * a2;
    float v3 = in - ic2;
    float v1 = a1 * ic1 + a2 * v3;
    float v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    low = v2;
    band = v1;
    high = in - k * v1 - v2;
}

Buffer silence(double seconds, int rate) {
    return Buffer(static_cast<size_t>(seconds * rate + 0.5), 0.0f);
}

float decay(double t, double tau) {
    return static_cast<float>(maths::exp(-t / tau));
}

float Sweep::next(double freqHz, int rate) {
    float v = static_cast<float>(maths::sin(phase));
    phase += 2 * PI * freqHz / rate;
    if (phase > 2 * PI) phase -= 2 * PI;
    return v;
}

// Harmonics fade out over the last octave below the limit instead of stopping dead,
// so a sweeping tone does not tick as harmonics come and go.
static double bandWeight(double harmonicHz, double limitHz) {
    if (harmonicHz >= limitHz) return 0;
    double w = (limitHz - harmonicHz) / (limitHz * 0.5);
    return w >= 1 ? 1 : w;
}

float squareAt(double phase, double freqHz, double limitHz) {
    double s = 0;
    for (int k = 1; k * freqHz < limitHz; k += 2)
        s += bandWeight(k * freqHz, limitHz) * maths::sin(k * phase) / k;
    return static_cast<float>(s * 4 / PI);
}

float sawAt(double phase, double freqHz, double limitHz) {
    double s = 0;
    for (int k = 1; k * freqHz < limitHz; k++)
        s += bandWeight(k * freqHz, limitHz) * maths::sin(k * phase) / k;
    return static_cast<float>(s * 2 / PI);
}

void fadeEdges(Buffer& b, int rate, double inMs, double outMs) {
    size_t in = std::min(b.size(), static_cast<size_t>(inMs * rate / 1000));
    size_t out = std::min(b.size(), static_cast<size_t>(outMs * rate / 1000));
    for (size_t i = 0; i < in; i++)
        b[i] *= static_cast<float>(0.5 - 0.5 * maths::cos(PI * i / in));
    for (size_t i = 0; i < out; i++)
        b[b.size() - 1 - i] *= static_cast<float>(0.5 - 0.5 * maths::cos(PI * i / out));
    if (!b.empty()) {
        b.front() = 0;
        b.back() = 0;
    }
}

void normalise(Buffer& b, float peak) {
    if (b.empty()) return;
    double mean = 0;
    for (float v : b)
        mean += v;
    mean /= static_cast<double>(b.size());
    float top = 0;
    for (float& v : b) {
        v -= static_cast<float>(mean);
        top = std::max(top, std::fabs(v));
    }
    if (top <= 0) return;
    for (float& v : b)
        v *= peak / top;
}

std::vector<int16_t> toPcm16(const Buffer& b) {
    std::vector<int16_t> out(b.size());
    for (size_t i = 0; i < b.size(); i++) {
        float v = std::clamp(b[i], -1.0f, 1.0f) * 32767.0f;
        out[i] = static_cast<int16_t>(std::lrint(v));
    }
    return out;
}

} // namespace synth
