// The three full-screen backgrounds: the game's night sky, the menu and the text pages.
#include <algorithm>
#include <array>
#include <cmath>

#include "maths.h"
#include "art.h"
#include "palette.h"

namespace {

using namespace pal;

void skyGradient(Picture& p, int first, int count, int top, int bottom, float from, float to) {
    for (int y = top; y <= bottom; y++)
        for (int x = 0; x < p.w; x++) {
            float t =
                from + (to - from) * (y - top) / static_cast<float>(std::max(1, bottom - top));
            p.set(x, y, rampDither(first, count, t, x, y));
        }
}

// A few fixed, dim stars; the game's own drifting stars are brighter.
void fixedStars(Picture& p, int count, int maxY, uint32_t seed) {
    Rng rng(seed);
    for (int i = 0; i < count; i++) {
        int x = rng.below(p.w), y = rng.below(maxY);
        p.set(x, y, rng.below(4) ? ramp(SKY, 12) : ramp(NIGHT, 9));
    }
}

void moon(Picture& p, float cx, float cy, float r) {
    for (int y = static_cast<int>(cy - r - 3); y <= cy + r + 3; y++)
        for (int x = static_cast<int>(cx - r - 3); x <= cx + r + 3; x++) {
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy, d = std::sqrt(dx * dx + dy * dy);
            if (d > r + 2.5f) continue;
            if (d > r) {
                if (bayer(x, y) < 0.35f) p.set(x, y, ramp(SKY, 14)); // a thin halo
                continue;
            }
            // lit from the upper left, dithered into the dark side
            float lit = 0.55f - (dx + dy) / (2.6f * r);
            p.set(x, y, rampDither(MOON, MOON_N, lit + 0.2f, x, y));
        }
    for (auto c :
         {std::array<float, 3>{-6, -4, 3.5f}, {5, 3, 2.5f}, {-2, 8, 2.0f}, {7, -8, 1.6f}}) {
        float sx = cx + c[0] * r / 20.0f, sy = cy + c[1] * r / 20.0f, sr = c[2] * r / 20.0f;
        p.ellipse(sx, sy, sr, sr, ramp(MOON, 2));
        p.ellipse(sx + 0.6f, sy + 0.6f, sr * 0.6f, sr * 0.6f, ramp(MOON, 1));
    }
}

// Towers far away: dark shapes with a scatter of lit windows.
void skyline(Picture& p, int baseY, int minH, int maxH, int shade, uint32_t seed, int x0, int x1) {
    Rng rng(seed);
    int x = x0;
    while (x < x1) {
        int w = 8 + rng.below(18), h = minH + rng.below(maxH - minH);
        int top = baseY - h;
        uint8_t body = ramp(SILHOUETTE, shade);
        p.rect(x, top, std::min(x + w - 1, x1), baseY, body);
        if (rng.below(3) == 0) { // a spire or a rounded crown
            p.line(x + w / 2, top - 1, x + w / 2, top - 4 - rng.below(8), body);
            p.set(x + w / 2, top - 5, ramp(SILHOUETTE, std::min(7, shade + 3)));
        } else if (rng.below(2) == 0) {
            p.ellipse(x + w / 2.0f, static_cast<float>(top), w / 2.0f, 3.0f, body);
        }
        for (int wy = top + 3; wy < baseY - 2; wy += 4)
            for (int wx = x + 2; wx < x + w - 2 && wx <= x1; wx += 3)
                if (rng.below(9) == 0)
                    p.set(wx, wy, rng.below(3) ? ramp(WINDOW, 2) : ramp(WINDOW, 5));
        x += w + rng.below(4);
    }
}

// A thermometer slot behind a cannon's heat bar: the bar (5 wide, 20 high above its base)
// fills the dark tube; ticks on the inner side mark where the barrel turns warm and too hot.
void heatGauge(Picture& p, int barLeft, int base, bool tickRight) {
    const int top = base - 21, x0 = barLeft - 2, x1 = barLeft + 6;
    p.rect(x0, top - 2, x1, base + 2, ramp(STEEL, 0));
    p.frame(x0 + 1, top - 1, x1 - 1, base + 1, ramp(STEEL, 3));
    p.hline(x0 + 2, x1 - 2, top - 1, ramp(STEEL, 7)); // light catching the rim
    p.rect(barLeft, top, barLeft + 4, base, ramp(SKY, 0));
    const int tx = tickRight ? x1 + 1 : x0 - 3;
    for (int heat : {0, 5, 10})
        p.hline(tx, tx + 2, base - heat, ramp(STEEL, 3));
    p.hline(tx, tx + 2, base - 15, GOLD); // warm: the barrel cools slower from here
    p.hline(tx, tx + 2, base - 18, HOT);  // too hot to fire
    p.hline(tx, tx + 2, base - 19, HOT);
}

} // namespace

Picture gameBackground() {
    Picture p(640, 480);
    skyGradient(p, SKY, SKY_N, 0, 431, 0.0f, 1.0f);
    fixedStars(p, 60, 300, 129);
    moon(p, 500.0f, 296.0f, 18.0f);            // low, below the band the drifting stars cross
    skyline(p, 431, 40, 95, 4, 1291, 60, 580); // far towers, hazy
    skyline(p, 431, 20, 60, 1, 1292, 70, 570); // nearer, darker
    p.rect(0, 432, 639, 479, ramp(EARTH, 1));
    // The cannons stand at x 25 and 614 with their pivots on y 295; the bars hang 15 pixels
    // outward from them and start 20 pixels above.
    heatGauge(p, 10, 275, true);
    heatGauge(p, 629, 275, false);
    return p;
}

Picture menuBackground() {
    Picture p(640, 480);
    skyGradient(p, NIGHT, 10, 0, 479, 0.0f, 1.0f);
    fixedStars(p, 140, 380, 221);
    // a ringed planet on the left: the far half of the ring, the planet, then the near half
    float pcx = 72.0f, pcy = 236.0f, pr = 38.0f;
    auto ring = [&](bool nearHalf) {
        for (int a = 0; a < 1440; a++) {
            float t = a * 3.14159265f / 720.0f;
            if ((maths::sin(t) >= 0.0f) != nearHalf) continue;
            for (float rr : {54.0f, 57.0f, 60.0f}) {
                float x = pcx + rr * maths::cos(t),
                      y = pcy + rr * 0.24f * maths::sin(t) - (x - pcx) * 0.18f;
                p.set(static_cast<int>(x), static_cast<int>(y),
                      ramp(VIOLET, rr == 57.0f ? 14 : 11));
            }
        }
    };
    ring(false);
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++) {
            float dx = x + 0.5f - pcx, dy = y + 0.5f - pcy, d = std::sqrt(dx * dx + dy * dy);
            if (d <= pr) {
                float band = 0.5f + 0.2f * maths::sin((dy + dx * 0.3f) * 0.35f);
                float lit = band + 0.45f - (dx + dy) / (2.2f * pr);
                p.set(x, y, rampDither(VIOLET, 10, lit, x, y));
            }
        }
    ring(true);
    moon(p, 584.0f, 252.0f, 22.0f);
    skyline(p, 479, 30, 80, 2, 2211, 0, 639);
    skyline(p, 479, 10, 40, 0, 2212, 0, 639);
    // The nearest towers stand in true black: colour 0, which the game keeps black on screen
    // whatever the palette file says.
    for (uint8_t& c : p.px)
        if (c == ramp(SILHOUETTE, 0)) c = BLACK;
    return p;
}

Picture screenBackground() {
    Picture p(640, 480);
    skyGradient(p, SKY, 10, 0, 479, 0.0f, 1.0f);
    fixedStars(p, 90, 380, 222);
    // a receding grid at the horizon, faint enough to read text over it
    int horizon = 446;
    for (int y = horizon; y < 480; y++)
        for (int x = 0; x < 640; x++)
            p.set(x, y, ramp(SKY, 2));
    for (int k = 1; k < 8; k++) {
        int y = horizon + static_cast<int>(maths::pow(k / 11.0f, 1.8f) * 33.0f);
        p.hline(0, 639, y, ramp(VIOLET, 2 + k / 3));
    }
    for (int k = -14; k <= 14; k++)
        p.line(320 + k * 12, horizon, 320 + k * 40, 479, ramp(VIOLET, 3));
    p.hline(0, 639, horizon, ramp(VIOLET, 7));
    return p;
}
