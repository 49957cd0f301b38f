// Explosions, flashes and the trails behind flying debris.
#include <algorithm>
#include <cmath>

#include "maths.h"
#include "art.h"
#include "palette.h"

namespace {

constexpr float TAU = 6.2831853f;

// A fixed per-pixel grain in 0..1, so fire keeps its texture from frame to frame.
float grain(int x, int y, int salt) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(salt) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65536.0f;
}

// Fire colour for a heat in 0..1: white-hot, yellow, orange, red, then dark smoke.
uint8_t fireColour(float v) {
    int i = static_cast<int>((1.0f - std::clamp(v, 0.0f, 1.0f)) * (pal::FIRE_N - 1) + 0.5f);
    return pal::ramp(pal::FIRE, i);
}

struct Blob {
    float dx, dy, r;
};

// The billowing ball: blobs pushed outward by the blast, grown by `radius`.
float fireField(const std::vector<Blob>& blobs, float x, float y, float radius) {
    float best = 0.0f;
    for (const Blob& b : blobs) {
        float bx = b.dx * radius, by = b.dy * radius, br = b.r * radius;
        float d = std::sqrt((x - bx) * (x - bx) + (y - by) * (y - by));
        best = std::max(best, 1.0f - d / br);
    }
    return best;
}

} // namespace

Frames explosion() {
    Rng rng(3);
    std::vector<Blob> blobs{{0.0f, 0.0f, 1.0f}};
    for (int i = 0; i < 9; i++) {
        float a = TAU * (i + rng.unit() * 0.6f) / 9.0f;
        float d = 0.42f + rng.unit() * 0.2f;
        blobs.push_back(
            {d * maths::cos(a), d * maths::sin(a) * 0.9f - 0.08f, 0.42f + rng.unit() * 0.18f});
    }
    struct Spark {
        float a, speed;
    };
    std::vector<Spark> sparks;
    for (int i = 0; i < 14; i++)
        sparks.push_back({TAU * rng.unit(), 0.9f + rng.unit() * 0.5f});

    Frames out;
    for (int t = 0; t < 16; t++) {
        Picture p(48, 48);
        // Frames 0..6 swell to the full ball, 7 is the brightest and biggest (the building hit
        // starts there), then the ball cools into smoke that breaks up.
        float radius = 5.0f + 13.0f * (1.0f - maths::exp(-(t + 0.6f) / 2.6f));
        float heat = t <= 7 ? 1.0f : 1.0f - (t - 7) / 9.0f;
        float breakUp = t <= 8 ? 0.0f : (t - 8) / 7.0f;
        for (int y = 0; y < 48; y++)
            for (int x = 0; x < 48; x++) {
                float fx = x + 0.5f - 24.0f,
                      fy = y + 0.5f - 24.0f - (t > 7 ? (t - 7) * 0.4f : 0.0f);
                float field = fireField(blobs, fx, fy, radius);
                if (field <= 0.0f) continue;
                float g = grain(x, y, t / 3);
                if (field < 0.3f * g) continue; // a ragged rim instead of a smooth ball
                if (breakUp > 0.0f && g * 0.7f + field < breakUp * 1.05f) continue;
                float v = field * 1.1f * heat + (g - 0.5f) * 0.3f - (1.0f - heat) * 0.25f;
                if (t < 2) v += 0.4f;
                p.set(x, y, fireColour(v));
            }
        float sr = radius * 1.15f + t * 0.8f;
        if (t >= 2 && t <= 12)
            for (const Spark& s : sparks) {
                float r = sr * s.speed;
                int x = static_cast<int>(24.0f + r * maths::cos(s.a)),
                    y = static_cast<int>(24.0f + r * maths::sin(s.a));
                p.set(x, y, t < 8 ? pal::ramp(pal::FIRE, 1) : pal::ramp(pal::FIRE, 5));
            }
        out.push_back(p);
    }
    return out;
}

Frames muzzleFlash() {
    Frames out;
    Rng rng(11);
    std::vector<Blob> puffs;
    for (int i = 0; i < 6; i++) {
        float a = TAU * i / 6.0f + rng.unit() * 0.5f;
        puffs.push_back({0.5f * maths::cos(a), 0.5f * maths::sin(a), 0.55f + rng.unit() * 0.2f});
    }
    for (int t = 0; t < 12; t++) {
        Picture p(24, 24);
        if (t < 4) {
            // the flash: a hot core with eight rays that shrink away
            float len = 11.0f - t * 2.2f;
            for (int k = 0; k < 8; k++) {
                float a = TAU * k / 8.0f + 0.39f;
                float l = (k % 2 ? 0.6f : 1.0f) * len;
                p.thickLine(12.0f, 12.0f, 12.0f + l * maths::cos(a), 12.0f + l * maths::sin(a),
                            0.8f, fireColour(0.75f - t * 0.12f));
            }
            p.disc(12.0f, 12.0f, 5.0f - t, fireColour(0.85f - t * 0.1f));
            p.disc(12.0f, 12.0f, 3.0f - t * 0.6f, pal::WHITE);
        } else {
            // the smoke puff left behind, growing and thinning out
            float k = (t - 4) / 7.0f;
            float radius = 4.0f + 6.0f * k;
            for (int y = 0; y < 24; y++)
                for (int x = 0; x < 24; x++) {
                    float field =
                        fireField(puffs, x + 0.5f - 12.0f, y + 0.5f - 12.0f + k * 2.0f, radius);
                    if (field <= 0.0f) continue;
                    float g = grain(x, y, 5);
                    if (g * 0.8f + field < k * 0.95f) continue;
                    int shade =
                        std::clamp(static_cast<int>((field + g * 0.3f) * 6.0f * (1.0f - k * 0.6f)),
                                   0, pal::SMOKE_N - 1);
                    p.set(x, y,
                          t == 4 && field > 0.5f ? fireColour(0.45f)
                                                 : pal::ramp(pal::SMOKE, shade));
                }
        }
        out.push_back(p);
    }
    return out;
}

Frames hitFlash() {
    Frames out;
    Rng rng(5);
    std::vector<float> rays;
    for (int i = 0; i < 10; i++)
        rays.push_back(TAU * (i + rng.unit() * 0.7f) / 10.0f);
    for (int t = 0; t < 10; t++) {
        Picture p(20, 20);
        float k = t / 9.0f;
        float ring = 2.0f + 7.0f * k;
        for (int y = 0; y < 20; y++)
            for (int x = 0; x < 20; x++) {
                float d = maths::hypot(x + 0.5f - 10.0f, y + 0.5f - 10.0f);
                if (std::fabs(d - ring) < 1.0f - k * 0.4f && grain(x, y, t) > k * 0.7f)
                    p.set(x, y,
                          pal::ramp(pal::PLASMA, std::min(15, 2 + static_cast<int>(k * 12.0f))));
            }
        for (size_t i = 0; i < rays.size(); i++) {
            float r0 = ring * 0.6f, r1 = ring * (1.1f + 0.15f * (i % 3));
            if (k > 0.75f && i % 2) continue;
            p.line(static_cast<int>(10 + r0 * maths::cos(rays[i])),
                   static_cast<int>(10 + r0 * maths::sin(rays[i])),
                   static_cast<int>(10 + r1 * maths::cos(rays[i])),
                   static_cast<int>(10 + r1 * maths::sin(rays[i])),
                   t < 5 ? pal::WHITE : pal::ramp(pal::PLASMA, 5));
        }
        if (t < 4) {
            p.disc(10.0f, 10.0f, 4.0f - t, pal::ramp(pal::PLASMA, 2));
            p.disc(10.0f, 10.0f, 2.5f - t * 0.6f, pal::WHITE);
        }
        out.push_back(p);
    }
    return out;
}

Frames trailFrequent() {
    // An ember that cools from yellow to a dark wisp and vanishes.
    Frames out;
    for (int t = 0; t < 8; t++) {
        Picture p(5, 5);
        float heat = 1.0f - t / 7.0f;
        float r = 2.4f - t * 0.22f;
        if (t < 7)
            p.disc(2.5f, 2.5f, r, t < 4 ? fireColour(heat * 0.55f) : pal::ramp(pal::SMOKE, 7 - t));
        if (t < 3) p.set(2, 2, fireColour(0.85f - t * 0.15f));
        if (t == 7) p.set(2, 2, pal::ramp(pal::SMOKE, 1));
        out.push_back(p);
    }
    return out;
}

Frames trailRare() {
    // A puff of smoke that swells and thins out.
    Frames out;
    for (int t = 0; t < 8; t++) {
        Picture p(12, 12);
        float k = t / 7.0f;
        float r = 2.0f + 3.8f * k;
        for (int y = 0; y < 12; y++)
            for (int x = 0; x < 12; x++) {
                float d = maths::hypot(x + 0.5f - 6.0f, y + 0.5f - 6.0f - k * 1.5f);
                if (d > r) continue;
                float g = grain(x, y, 9);
                if (g < k * 0.85f) continue;
                int shade = std::clamp(static_cast<int>((1.0f - d / r) * 4.0f + (1.0f - k) * 4.0f),
                                       0, pal::SMOKE_N - 1);
                p.set(x, y, t == 0 ? fireColour(0.4f) : pal::ramp(pal::SMOKE, shade));
            }
        out.push_back(p);
    }
    return out;
}
