// Saucers, bombs, drill bombs, shells and the crosshair.
#include <cmath>

#include "maths.h"
#include "art.h"
#include "palette.h"

namespace {

constexpr float TAU = 6.2831853f;

// The shades one saucer size is painted in; `key` is the colour the game names it by.
struct Hull {
    uint8_t light, key, mid, dark, deep;
};
constexpr Hull SMALL_HULL{34, pal::SMALL, 35, 37, 38};
constexpr Hull MEDIUM_HULL{83, pal::MEDIUM, 88, 91, 93};
constexpr Hull BIG_HULL{118, pal::BIG, 124, 125, 126};

// Glass dome with a highlight, centred on cx, standing on the hull at y `base`.
void dome(Picture& p, float cx, float base, float rx, float ry) {
    p.ellipse(cx, base, rx, ry, pal::ramp(pal::PLASMA, 11));
    p.ellipse(cx, base + 0.5f, rx - 1.0f, ry - 1.0f, pal::ramp(pal::PLASMA, 8));
    p.ellipse(cx - rx * 0.35f, base - ry * 0.55f, rx * 0.28f, ry * 0.22f,
              pal::ramp(pal::PLASMA, 2));
    p.set(static_cast<int>(cx - rx * 0.4f), static_cast<int>(base - ry * 0.6f), pal::WHITE);
}

// The lens-shaped hull: light top, the key colour as a broad band, dark underside.
void hull(Picture& p, const Hull& c, float cx, float cy, float rx, float ry) {
    p.ellipse(cx, cy, rx, ry, c.dark);
    p.ellipse(cx, cy - ry * 0.15f, rx - 0.5f, ry * 0.8f, c.key);
    p.ellipse(cx, cy - ry * 0.55f, rx * 0.75f, ry * 0.35f, c.light);
    p.ellipse(cx, cy + ry * 0.75f, rx * 0.45f, ry * 0.35f, c.deep);
}

// Lights round the rim on a dark band; `phase` in 0..1 moves them by one light's spacing,
// so a run of frames loops seamlessly and reads as the hull spinning.
void rimLights(Picture& p, const Hull& c, float cx, int row, float rx, int count, float phase) {
    p.hline(static_cast<int>(cx - rx), static_cast<int>(cx + rx) - 1, row, c.deep);
    for (int k = 0; k < count; k++) {
        float a = TAU * (k + phase) / count;
        float s = maths::sin(a);
        if (s < 0.0f) continue; // the far side is hidden by the hull
        int x = static_cast<int>(std::floor(cx + (rx - 1.0f) * maths::cos(a)));
        uint8_t col =
            s > 0.7f ? pal::WHITE : (s > 0.35f ? pal::ramp(pal::FIRE, 1) : pal::ramp(pal::FIRE, 4));
        p.set(x, row, col);
        if (s > 0.5f) p.set(x + 1, row, col == pal::WHITE ? pal::ramp(pal::FIRE, 1) : col);
    }
}

} // namespace

Frames saucerSmall() {
    Frames out;
    for (int f = 0; f < 12; f++) {
        Picture p(22, 12);
        dome(p, 11.0f, 6.0f, 4.5f, 4.0f);
        hull(p, SMALL_HULL, 11.0f, 7.5f, 11.0f, 3.6f);
        rimLights(p, SMALL_HULL, 11.0f, 8, 10.0f, 4, f / 12.0f);
        out.push_back(p);
    }
    return out;
}

Frames saucerMedium() {
    // A scanner light sweeps across a row of portholes; played forth and back.
    Frames out;
    for (int f = 0; f < 11; f++) {
        Picture p(34, 16);
        dome(p, 17.0f, 7.0f, 7.0f, 5.5f);
        hull(p, MEDIUM_HULL, 17.0f, 9.5f, 17.0f, 5.0f);
        float scan = 3.0f + 28.0f * f / 10.0f;
        for (int k = 0; k < 7; k++) {
            int x = 5 + k * 4;
            float d = std::fabs(x + 1.0f - scan);
            uint8_t col = d < 1.4f   ? pal::WHITE
                          : d < 3.0f ? pal::ramp(pal::WINDOW, 0)
                          : d < 5.5f ? pal::ramp(pal::WINDOW, 2)
                                     : pal::ramp(pal::MAGENTA, 13);
            p.set(x, 10, col);
            p.set(x + 1, 10, col);
            if (d < 3.0f) {
                p.set(x, 11, pal::ramp(pal::WINDOW, 1));
                p.set(x + 1, 11, pal::ramp(pal::WINDOW, 1));
            }
        }
        p.set(0, 9, pal::ramp(pal::MAGENTA, 12));
        p.set(33, 9, pal::ramp(pal::MAGENTA, 12));
        out.push_back(p);
    }
    return out;
}

Frames saucerBig() {
    Frames out;
    for (int f = 0; f < 8; f++) {
        Picture p(52, 24);
        float pulse = 0.5f + 0.5f * maths::cos(TAU * f / 8.0f);
        // engine glow below, pulsing
        p.ellipse(26.0f, 18.5f, 8.0f + 2.0f * pulse, 3.5f + pulse, pal::ramp(pal::FIRE, 6));
        p.ellipse(26.0f, 18.0f, 5.0f + 2.0f * pulse, 2.5f, pal::ramp(pal::FIRE, 2));
        p.ellipse(26.0f, 17.5f, 2.5f + pulse, 1.5f, pal::ramp(pal::FIRE, 0));
        dome(p, 26.0f, 9.0f, 10.0f, 7.5f);
        // antenna with a blinking tip
        p.line(26, 0, 26, 2, pal::ramp(pal::GREY, 10));
        p.set(26, 0, pulse > 0.5f ? pal::HOT : pal::ramp(pal::FIRE, 9));
        hull(p, BIG_HULL, 26.0f, 13.0f, 26.0f, 6.5f);
        // a dark seam and a plating line make the big hull read heavier
        rimLights(p, BIG_HULL, 26.0f, 14, 24.0f, 10, f / 8.0f);
        out.push_back(p);
    }
    return out;
}

Frames bomb() {
    Frames out;
    for (int f = 0; f < 9; f++) {
        Picture p(7, 12);
        // fins at the top, a round-nosed casing pointing down, a beacon that flashes and fades;
        // light greys, so that it stands out against the night sky
        p.rect(0, 0, 1, 2, pal::ramp(pal::GREY, 10));
        p.rect(5, 0, 6, 2, pal::ramp(pal::GREY, 10));
        p.rect(2, 0, 4, 1, pal::ramp(pal::GREY, 12));
        p.ellipse(3.5f, 6.5f, 3.5f, 5.0f, pal::ramp(pal::GREY, 8));
        p.ellipse(3.0f, 6.0f, 2.0f, 4.0f, pal::ramp(pal::GREY, 11));
        p.line(2, 4, 2, 7, pal::WHITE);
        p.hline(1, 5, 5, pal::HOT); // a red band: it is hostile
        uint8_t tip = pal::ramp(pal::FIRE, f);
        p.rect(2, 9, 4, 10, tip);
        if (f < 3) p.set(3, 11, pal::ramp(pal::FIRE, 2 + f));
        out.push_back(p);
    }
    return out;
}

Frames drillBomb() {
    // An auger falling point first: a yellow and black warning collar, then a steel cone whose
    // screw thread turns as the frames run, ending in a glowing tip.
    constexpr int W = 13, H = 13, COLLAR = 3;
    Frames out;
    for (int f = 0; f < 10; f++) {
        Picture p(W, H);
        const float phase = f / 10.0f;
        for (int y = 0; y < COLLAR; y++)
            for (int x = 0; x < W; x++) {
                // diagonal hazard stripes that slide round with the turning bit
                int band = static_cast<int>(std::floor((x + y) / 3.0f + phase * 2.0f));
                p.set(x, y, band % 2 ? pal::FLAG_BLACK : pal::FLAG_GOLD);
            }
        p.hline(1, W - 2, 0, pal::FLAG_GOLD);
        for (int y = COLLAR; y < H; y++) {
            float half = (W / 2.0f) * (H - 0.5f - y) / (H - COLLAR);
            float cx = W / 2.0f;
            for (int x = 0; x < W; x++) {
                float dx = x + 0.5f - cx;
                if (std::fabs(dx) > half + 0.25f) continue;
                // the thread: lines slanting across the cone, moving down as the bit turns
                float along = (y - COLLAR) + dx * 0.6f - phase * 4.0f;
                float t = along / 4.0f - std::floor(along / 4.0f);
                uint8_t c = pal::ramp(pal::GREY, dx < 0 ? 9 : 7); // lit from the left
                if (t < 0.25f)
                    c = pal::ramp(pal::GREY, 13);
                else if (t < 0.5f)
                    c = pal::ramp(pal::GREY, 3);
                p.set(x, y, c);
            }
        }
        p.set(W / 2, H - 2, pal::ramp(pal::FIRE, 1 + f % 3));
        p.set(W / 2, H - 1, pal::ramp(pal::FIRE, 3 + f % 3));
        out.push_back(p);
    }
    return out;
}

Frames shell() {
    Frames out;
    for (int f = 0; f < 8; f++) {
        Picture p(8, 8);
        p.disc(4.0f, 4.0f, 3.6f, pal::ramp(pal::PLASMA, 6));
        p.disc(4.0f, 4.0f, 2.6f, pal::ramp(pal::PLASMA, 3));
        p.disc(4.0f, 4.0f, 1.4f, pal::WHITE);
        float a = TAU * f / 8.0f;
        p.set(static_cast<int>(4.0f + 3.0f * maths::cos(a)),
              static_cast<int>(4.0f + 3.0f * maths::sin(a)), pal::WHITE);
        out.push_back(p);
    }
    return out;
}

Picture crosshair() {
    Picture p(41, 41);
    for (int a = 0; a < 360; a += 2) {
        if (a % 90 < 14 || a % 90 > 76) continue; // gaps where the ticks run
        float r = a * TAU / 360.0f;
        p.set(static_cast<int>(std::lround(20 + 9 * maths::cos(r))),
              static_cast<int>(std::lround(20 + 9 * maths::sin(r))), pal::ramp(pal::PLASMA, 3));
    }
    for (int d = 5; d <= 15; d++) {
        uint8_t c = d < 12 ? pal::WHITE : pal::ramp(pal::PLASMA, 3);
        p.set(20 + d, 20, c);
        p.set(20 - d, 20, c);
        p.set(20, 20 + d, c);
        p.set(20, 20 - d, c);
    }
    p.set(20, 20, pal::HOT);
    p.outline(pal::TEXT_BACK);
    return p;
}
