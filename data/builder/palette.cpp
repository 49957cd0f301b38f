#include "palette.h"

#include <cmath>

namespace {

struct Rgb {
    int r, g, b;
};

void put(std::vector<uint8_t>& p, int i, Rgb c) {
    p[i * 3] = static_cast<uint8_t>(c.r);
    p[i * 3 + 1] = static_cast<uint8_t>(c.g);
    p[i * 3 + 2] = static_cast<uint8_t>(c.b);
}

// A ramp through the given stops, spread evenly over `count` entries.
void ramp(std::vector<uint8_t>& p, int first, int count, std::initializer_list<Rgb> stops) {
    std::vector<Rgb> s(stops);
    for (int i = 0; i < count; i++) {
        float t = count > 1 ? static_cast<float>(i) / (count - 1) * (s.size() - 1) : 0.0f;
        int k = static_cast<int>(t);
        if (k >= static_cast<int>(s.size()) - 1) k = static_cast<int>(s.size()) - 2;
        float f = t - k;
        Rgb a = s[k], b = s[k + 1];
        put(p, first + i,
            {static_cast<int>(std::lround(a.r + (b.r - a.r) * f)),
             static_cast<int>(std::lround(a.g + (b.g - a.g) * f)),
             static_cast<int>(std::lround(a.b + (b.b - a.b) * f))});
    }
}

} // namespace

std::vector<uint8_t> gamePalette() {
    using namespace pal;
    std::vector<uint8_t> p(256 * 3, 0);
    ramp(p, GREY, GREY_N, {{3, 3, 5}, {22, 23, 28}, {57, 58, 61}});
    put(p, WHITE, {63, 63, 63});
    // Hovered menu item and fastest stars at 16, normal items and slowest stars at 25.
    ramp(p, STAR_BRIGHT, 10, {{63, 62, 50}, {48, 54, 62}, {29, 35, 52}});
    ramp(p, 26, 5, {{2, 3, 10}, {6, 8, 20}});
    put(p, TEXT_BACK, {2, 2, 9});
    put(p, HOT, {63, 12, 6});
    put(p, SMALL, {26, 63, 22});
    ramp(p, GREEN, GREEN_N, {{50, 63, 42}, {14, 50, 14}, {3, 16, 6}});
    ramp(p, FIRE, FIRE_N,
         {{63, 63, 54},
          {63, 58, 26},
          {63, 42, 6},
          {58, 22, 3},
          {40, 10, 3},
          {22, 6, 5},
          {10, 7, 10}});
    ramp(p, STEEL, STEEL_N, {{6, 8, 14}, {20, 25, 36}, {42, 48, 58}});
    put(p, FINE, {44, 46, 54});
    ramp(p, WINDOW, 4, {{63, 61, 44}, {63, 50, 20}, {44, 30, 12}});
    ramp(p, WINDOW + 4, 2, {{34, 60, 63}, {14, 34, 46}});
    put(p, GOLD, {63, 54, 16});
    ramp(p, GOLDS, GOLDS_N, {{63, 63, 46}, {62, 48, 10}, {36, 18, 4}, {18, 7, 4}});
    put(p, FINE_BACK, {6, 5, 12});
    ramp(p, MAGENTA, 6, {{63, 52, 63}, {63, 30, 57}});
    put(p, MEDIUM, {63, 24, 54});
    ramp(p, MEDIUM + 1, 9, {{52, 16, 46}, {10, 2, 12}});
    put(p, COOL, {18, 44, 63});
    ramp(p, SKY, SKY_N, {{1, 1, 6}, {3, 4, 14}, {8, 8, 24}, {17, 11, 30}});
    ramp(p, ORANGE, 10, {{63, 62, 42}, {63, 44, 8}});
    put(p, BIG, {63, 38, 4});
    ramp(p, BIG + 1, 5, {{52, 26, 3}, {20, 8, 3}});
    ramp(p, ROCK, ROCK_N, {{4, 4, 8}, {14, 13, 21}, {28, 26, 36}});
    put(p, TITLE_BACK, {22, 4, 30});
    ramp(p, PLASMA, PLASMA_N, {{60, 63, 63}, {24, 56, 63}, {8, 24, 52}, {2, 4, 16}});
    ramp(p, GLASS, GLASS_N, {{2, 8, 12}, {8, 28, 36}, {30, 63, 58}});
    ramp(p, EARTH, EARTH_N, {{5, 4, 6}, {18, 14, 16}, {40, 32, 30}});
    ramp(p, NIGHT, NIGHT_N, {{3, 2, 10}, {14, 8, 28}, {36, 18, 44}});
    ramp(p, SMOKE, SMOKE_N, {{8, 7, 9}, {36, 33, 34}});
    ramp(p, SILHOUETTE, SILHOUETTE_N, {{4, 4, 14}, {12, 10, 28}});
    put(p, FLAG_RED, {52, 4, 8});
    put(p, FLAG_BLUE, {4, 12, 38});
    put(p, FLAG_GOLD, {63, 50, 0});
    put(p, FLAG_BLACK, {4, 4, 5});
    ramp(p, 220, 4, {{63, 40, 40}, {63, 20, 20}});
    ramp(p, VIOLET, VIOLET_N, {{8, 2, 14}, {34, 12, 48}, {58, 44, 63}});
    ramp(p, MOON, MOON_N, {{20, 22, 32}, {50, 52, 58}, {62, 62, 60}});
    return p;
}
