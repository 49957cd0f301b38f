// Tumbling pieces of whatever was destroyed: each kind is one broken shape turned a quarter
// per frame, lit from the top left after turning so the light stays put.
#include <cmath>

#include "maths.h"
#include "art.h"
#include "palette.h"

namespace {

constexpr float TAU = 6.2831853f;

struct Shades {
    uint8_t light, main, detail, dark;
};

Shades shadesFor(DebrisSet set, int kind) {
    using namespace pal;
    switch (set) {
    case DebrisSet::SmallSaucer:
        return kind == 3
                   ? Shades{ramp(PLASMA, 2), ramp(PLASMA, 6), ramp(PLASMA, 9), ramp(PLASMA, 11)}
                   : Shades{34, SMALL, 36, 38};
    case DebrisSet::MediumSaucer:
        return kind == 3
                   ? Shades{ramp(PLASMA, 2), ramp(PLASMA, 6), ramp(PLASMA, 9), ramp(PLASMA, 11)}
                   : Shades{82, MEDIUM, 90, 93};
    case DebrisSet::BigSaucer:
        return kind == 3
                   ? Shades{ramp(PLASMA, 2), ramp(PLASMA, 6), ramp(PLASMA, 9), ramp(PLASMA, 11)}
                   : Shades{116, BIG, 124, 126};
    case DebrisSet::Building:
        return kind == 2 ? Shades{ramp(GLASS, 15), ramp(GLASS, 11), ramp(WINDOW, 1), ramp(GLASS, 6)}
                         : Shades{ramp(STEEL, 7), ramp(STEEL, 5), ramp(WINDOW, 1), ramp(STEEL, 2)};
    case DebrisSet::Cannon:
        return Shades{ramp(GREY, 13), ramp(GREY, 9), ramp(GREY, 6), ramp(GREY, 4)};
    case DebrisSet::Tunnel:
        return Shades{ramp(EARTH, 14), ramp(EARTH, 10), ramp(EARTH, 7), ramp(EARTH, 4)};
    }
    return {};
}

int sizeFor(DebrisSet set) {
    switch (set) {
    case DebrisSet::SmallSaucer:
        return 7;
    case DebrisSet::MediumSaucer:
        return 9;
    case DebrisSet::BigSaucer:
        return 11;
    case DebrisSet::Building:
        return 9;
    case DebrisSet::Cannon:
        return 9;
    case DebrisSet::Tunnel:
        return 7;
    }
    return 8;
}

// The unlit shape: 1 for the body, 2 for a detail stripe (a window, a seam, a rivet row).
Picture shape(int size, uint32_t seed) {
    Rng rng(seed);
    Picture p(size, size);
    int n = 4 + rng.below(3);
    std::vector<float> pts;
    float c = size / 2.0f, r = size / 2.0f - 0.5f;
    for (int i = 0; i < n; i++) {
        float a = TAU * (i + rng.unit() * 0.5f) / n;
        float d = r * (0.55f + 0.45f * rng.unit());
        pts.push_back(c + d * maths::cos(a));
        pts.push_back(c + d * maths::sin(a) * (0.6f + 0.4f * rng.unit()));
    }
    p.polygon(pts, 1);
    int sy = size / 2 - 1 + rng.below(2);
    for (int x = 0; x < size; x++)
        if (p.get(x, sy) && (x + static_cast<int>(seed)) % 3 != 0) p.set(x, sy, 2);
    return p;
}

Picture light(const Picture& mask, const Shades& s) {
    Picture p(mask.w, mask.h);
    for (int y = 0; y < mask.h; y++)
        for (int x = 0; x < mask.w; x++) {
            uint8_t m = mask.get(x, y);
            if (!m) continue;
            uint8_t c = m == 2 ? s.detail : s.main;
            if (!mask.get(x - 1, y) || !mask.get(x, y - 1))
                c = s.light;
            else if (!mask.get(x + 1, y) || !mask.get(x, y + 1))
                c = s.dark;
            p.set(x, y, c);
        }
    return p;
}

} // namespace

Frames debris(DebrisSet set) {
    int kinds = set == DebrisSet::Tunnel ? 1 : 4;
    int size = sizeFor(set);
    Frames out;
    for (int k = 0; k < kinds; k++) {
        Picture mask = shape(size, static_cast<uint32_t>(static_cast<int>(set) * 17 + k * 5 + 1));
        for (int f = 0; f < 4; f++)
            out.push_back(light(mask.rotated(90.0f * f, size), shadesFor(set, k)));
    }
    return out;
}
