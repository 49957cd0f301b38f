#pragma once
// The game palette GFX_GAMEPAL. The fixed numbers are the colours the game's code draws
// with; the ramps around them are what the pictures are painted from.
#include <cstdint>
#include <vector>

namespace pal {
// Colours the game's code uses by number.
constexpr uint8_t BLACK = 0; // black on screen, transparent in sprites
constexpr uint8_t WHITE = 15;
constexpr uint8_t STAR_BRIGHT = 16; // 16..25: bright to dim (hovered item .. normal items, stars)
constexpr uint8_t STAR_DIM = 25;
constexpr uint8_t PROMPT_BACK = 22;
constexpr uint8_t TEXT_BACK = 31;
constexpr uint8_t HOT = 32;
constexpr uint8_t SMALL = 33;     // small saucers
constexpr uint8_t FINE = 64;      // fine print front
constexpr uint8_t GOLD = 71;      // titles and score
constexpr uint8_t FINE_BACK = 79; // fine print back
constexpr uint8_t MEDIUM = 86;    // medium saucers
constexpr uint8_t COOL = 96;      // cool heat bar
constexpr uint8_t BIG = 122;      // big saucers
constexpr uint8_t TITLE_BACK = 135;

// Ramps, bright (first) to dark (last) unless said otherwise.
constexpr int GREY = 1, GREY_N = 14;              // 1 darkest .. 14 lightest
constexpr int GREEN = 34, GREEN_N = 6;            // small saucer shades, light .. dark
constexpr int FIRE = 40, FIRE_N = 16;             // white-hot .. red .. smoke
constexpr int STEEL = 56, STEEL_N = 8;            // building steel, dark .. light
constexpr int WINDOW = 65, WINDOW_N = 6;          // lit windows: warm 65..68, cyan 69..70
constexpr int GOLDS = 72, GOLDS_N = 7;            // title gold, light .. dark
constexpr int MAGENTA = 80, MAGENTA_N = 16;       // 80 light .. 95 dark, 86 inside
constexpr int SKY = 97, SKY_N = 15;               // zenith (dark) .. horizon (glow)
constexpr int ORANGE = 112, ORANGE_N = 16;        // 112 light .. 127 dark, 122 inside
constexpr int ROCK = 128, ROCK_N = 7;             // dark .. light
constexpr int PLASMA = 136, PLASMA_N = 16;        // white .. cyan .. deep blue
constexpr int GLASS = 152, GLASS_N = 16;          // dark teal .. bright teal
constexpr int EARTH = 168, EARTH_N = 16;          // dark .. light warm earth and rubble
constexpr int NIGHT = 184, NIGHT_N = 16;          // indigo haze for the menu sky, dark .. light
constexpr int SMOKE = 200, SMOKE_N = 8;           // warm smoke, dark .. light
constexpr int SILHOUETTE = 208, SILHOUETTE_N = 8; // distant city, dark .. light
constexpr uint8_t FLAG_RED = 216, FLAG_BLUE = 217, FLAG_GOLD = 218, FLAG_BLACK = 219;
constexpr int VIOLET = 224, VIOLET_N = 16; // title shading, dark .. light
constexpr int MOON = 240, MOON_N = 8;      // moon, dark .. light

constexpr uint8_t ramp(int first, int i) {
    return static_cast<uint8_t>(first + i);
}
} // namespace pal

// 256 RGB triples in 0..63.
std::vector<uint8_t> gamePalette();
