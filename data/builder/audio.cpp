#include "audio.h"

#include <cmath>

#include "maths.h"
#include "synth.h"

// The seven sound effects. Each is built from noise, filtered sweeps and decaying tones,
// then freed of any offset, scaled to leave headroom and faded in and out so that it
// neither clips nor clicks. Change a number here and rebuild to hear the difference.

using namespace synth;

namespace {

constexpr int RATE_CRISP = 44100; // short, bright sounds
constexpr int RATE_DEEP = 22050;  // explosions and rumbles carry little above 10 kHz
constexpr float PEAK = 0.85f;     // about -1.4 dB: room for the mixer and resampling
constexpr float ALARM_PEAK = 0.34f;

Effect finish(Buffer b, int rate, double fadeInMs, double fadeOutMs, float peak = PEAK) {
    normalise(b, peak);
    fadeEdges(b, rate, fadeInMs, fadeOutMs);
    Effect e;
    e.freq = rate;
    e.pcm = toPcm16(b);
    return e;
}

// A cannon shot: a low thump that drops in pitch, a bright crack and a short falling zap.
Effect cannonFire() {
    const int r = RATE_CRISP;
    Buffer b = silence(0.32, r);
    Noise noise(0x0F17E);
    Filter crack;
    Sweep thump;
    double zapPhase = 0;
    for (size_t i = 0; i < b.size(); i++) {
        double t = static_cast<double>(i) / r;
        float body = thump.next(48 + 150 * decay(t, 0.03), r) * decay(t, 0.085);
        crack.run(noise.next(), 300 + 9000 * decay(t, 0.045), 0.8f, r);
        float snap = crack.low * decay(t, 0.04);
        double zapHz = 220 + 700 * decay(t, 0.05);
        zapPhase += 2 * PI * zapHz / r;
        float zap = squareAt(zapPhase, zapHz, 9000) * decay(t, 0.05) * 0.22f;
        b[i] = 0.9f * body + 0.75f * snap + zap;
    }
    return finish(b, r, 1.0, 40);
}

// A shell striking metal: a click and a few inharmonic ringing partials.
Effect hit() {
    const int r = RATE_CRISP;
    Buffer b = silence(0.2, r);
    Noise noise(0x4171);
    Filter click;
    const double hz[5] = {1180, 1730, 2410, 3190, 4470};
    const double amp[5] = {1.0, 0.7, 0.5, 0.35, 0.25};
    const double tau[5] = {0.07, 0.055, 0.045, 0.035, 0.025};
    for (size_t i = 0; i < b.size(); i++) {
        double t = static_cast<double>(i) / r;
        double ring = 0;
        for (int k = 0; k < 5; k++)
            ring += amp[k] * maths::sin(2 * PI * hz[k] * t) * decay(t, tau[k]);
        click.run(noise.next(), 3000, 0.7f, r);
        float knock = static_cast<float>(maths::sin(2 * PI * 220 * t)) * decay(t, 0.025);
        b[i] =
            0.45f * static_cast<float>(ring) + 0.9f * click.high * decay(t, 0.006) + 0.5f * knock;
    }
    return finish(b, r, 0.5, 25);
}

struct Blast {
    double seconds;
    double cutStart, cutEnd, cutTau; // the noise's low-pass sweeps down as the fireball cools
    double bodyTau;                  // how fast the roar dies away
    double thumpStart, thumpEnd, thumpTau, thumpLevel;
    int crackles;     // short sparks scattered over the first part
    double echoDelay; // a second, smaller detonation (0: none)
    uint32_t seed;
};

Effect explosion(const Blast& x) {
    const int r = RATE_DEEP;
    Buffer b = silence(x.seconds, r);
    Noise noise(x.seed);
    Filter lp1, lp2;
    Sweep thump;
    for (size_t i = 0; i < b.size(); i++) {
        double t = static_cast<double>(i) / r;
        float cut = static_cast<float>(x.cutEnd + (x.cutStart - x.cutEnd) * decay(t, x.cutTau));
        lp1.run(noise.next(), cut, 0.7f, r);
        lp2.run(lp1.low, cut, 0.7f, r);
        float attack = t < 0.004 ? static_cast<float>(t / 0.004) : 1.0f;
        float roar = lp2.low * attack * decay(t, x.bodyTau);
        if (x.echoDelay > 0 && t > x.echoDelay) {
            double since = t - x.echoDelay;
            float swell = since < 0.004 ? static_cast<float>(since / 0.004) : 1.0f;
            roar += 0.6f * swell * lp2.low * decay(since, x.bodyTau * 0.8);
        }
        float f =
            static_cast<float>(x.thumpEnd + (x.thumpStart - x.thumpEnd) * decay(t, x.thumpTau));
        float boom =
            thump.next(f, r) * decay(t, x.thumpTau * 1.6) * static_cast<float>(x.thumpLevel);
        b[i] = 2.2f * roar + boom;
    }
    // Sparks: tiny band-passed bursts whose loudness falls with time.
    Noise scatter(x.seed * 7 + 3);
    for (int c = 0; c < x.crackles; c++) {
        double at = x.seconds * 0.6 * maths::pow(scatter.unit(), 1.5);
        double len = 0.004 + 0.012 * scatter.unit();
        float centre = 900 + 3500 * scatter.unit();
        float level = 0.5f * (0.4f + 0.6f * scatter.unit()) * decay(at, x.seconds * 0.3);
        Filter bp;
        size_t start = static_cast<size_t>(at * r), n = static_cast<size_t>(len * r);
        for (size_t k = 0; k < n && start + k < b.size(); k++) {
            bp.run(scatter.next(), centre, 2.0f, r);
            float env = static_cast<float>(maths::sin(PI * k / n));
            b[start + k] += level * bp.band * env * 2.0f;
        }
    }
    return finish(b, r, 1.0, x.seconds * 120);
}

// Rubble: a low rumble with an impact, then falling debris that thins out.
Effect demolition() {
    const int r = RATE_DEEP;
    const double seconds = 1.6;
    Buffer b = silence(seconds, r);
    Noise noise(0xDE70);
    Filter rumble;
    Sweep thump;
    for (size_t i = 0; i < b.size(); i++) {
        double t = static_cast<double>(i) / r;
        rumble.run(noise.next(), 380, 0.9f, r);
        float swell = t < 0.02 ? static_cast<float>(t / 0.02) : 1.0f;
        float body = rumble.low * swell * decay(t, 0.55) * 2.6f;
        float impact = thump.next(40 + 60 * decay(t, 0.05), r) * decay(t, 0.14) * 0.8f;
        b[i] = body + impact;
    }
    Noise scatter(0xB1C4);
    for (int c = 0; c < 34; c++) {
        double at = seconds * 0.85 * maths::pow(scatter.unit(), 1.6);
        double len = 0.01 + 0.035 * scatter.unit();
        float centre = 600 + 3200 * scatter.unit();
        float level = (0.25f + 0.55f * scatter.unit()) * static_cast<float>(1 - at / seconds);
        Filter bp;
        size_t start = static_cast<size_t>(at * r), n = static_cast<size_t>(len * r);
        for (size_t k = 0; k < n && start + k < b.size(); k++) {
            bp.run(scatter.next(), centre, 1.5f, r);
            b[start + k] += level * bp.band * decay(static_cast<double>(k) / r, len * 0.3) * 2.5f;
        }
    }
    return finish(b, r, 1.0, 160);
}

// The attack alarm: a rising three-note call that lands on a held, wavering top note.
Effect waveStart() {
    const int r = RATE_DEEP;
    Buffer b = silence(1.0, r);
    const double notes[4] = {440.0, 554.37, 659.26, 880.0};
    const double starts[4] = {0.0, 0.11, 0.22, 0.33};
    double phase = 0, sub = 0;
    Noise noise(0xA1A7);
    Filter whoosh;
    for (size_t i = 0; i < b.size(); i++) {
        double t = static_cast<double>(i) / r;
        int n = 0;
        while (n < 3 && t >= starts[n + 1])
            n++;
        double since = t - starts[n];
        double hz = notes[n];
        if (n > 0 && since < 0.015) hz = notes[n - 1] + (notes[n] - notes[n - 1]) * since / 0.015;
        if (n == 3 && since > 0.12) hz *= 1 + 0.012 * maths::sin(2 * PI * 6 * (since - 0.12));
        phase += 2 * PI * hz / r;
        sub += PI * hz / r;
        // Each note gets a short accent that rises and falls smoothly from the held level,
        // so the steps between notes do not click.
        float accent = decay(since, 0.03) * static_cast<float>(since < 0.005 ? since / 0.005 : 1);
        float level = (0.8f + 0.2f * accent) * (n < 3 ? 1.0f : decay(since, 0.45));
        float tone =
            0.55f * squareAt(phase, hz, 7000) + 0.35f * static_cast<float>(maths::sin(sub));
        whoosh.run(noise.next(), static_cast<float>(400 + 3000 * t), 1.2f, r);
        float air =
            whoosh.band * 0.25f * static_cast<float>(t < 0.4 ? t / 0.4 : decay(t - 0.4, 0.12));
        b[i] = tone * level + air;
    }
    // A held tone carries far more energy per peak than a burst of noise: scaled to the same
    // peak as the explosions it would drown them, so it stands only as loud as they do.
    return finish(b, r, 2.0, 200, ALARM_PEAK);
}

} // namespace

Effect synthEffect(int objectIndex) {
    switch (objectIndex) {
    case 235: // big explosion: deep, long, with a second blast
        return explosion({1.9, 3000, 220, 0.5, 0.45, 80, 30, 0.22, 1.0, 18, 0.16, 0xB16B});
    case 236:
        return demolition();
    case 237:
        return cannonFire();
    case 238: // medium explosion
        return explosion({1.0, 4200, 450, 0.25, 0.22, 110, 45, 0.12, 0.8, 10, 0.0, 0x3ED1});
    case 239:
        return waveStart();
    case 240:
        return hit();
    default: // 241: small explosion, short and bright over a short, deep thump
        return explosion({0.6, 6500, 900, 0.12, 0.11, 120, 46, 0.08, 1.3, 6, 0.0, 0x5A11});
    }
}
