#pragma once
// An 8-bit picture being drawn by the builder, with the few primitives the art needs.
// Index 0 is transparent wherever the game draws a picture as a sprite.
#include <cstddef>
#include <cstdint>
#include <vector>

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> px;

    Picture() = default;
    Picture(int width, int height, uint8_t fill = 0);

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    uint8_t get(int x, int y) const {
        return inside(x, y) ? px[static_cast<size_t>(y) * w + x] : 0;
    }
    void set(int x, int y, uint8_t c) {
        if (inside(x, y)) px[static_cast<size_t>(y) * w + x] = c;
    }
    void fill(uint8_t c);
    void rect(int x0, int y0, int x1, int y1, uint8_t c);  // filled, corners inclusive
    void frame(int x0, int y0, int x1, int y1, uint8_t c); // outline, corners inclusive
    void hline(int x0, int x1, int y, uint8_t c);
    void line(int x0, int y0, int x1, int y1, uint8_t c);
    void thickLine(float x0, float y0, float x1, float y1, float r, uint8_t c);
    // Filled ellipse with centre (cx, cy) and radii (rx, ry) in pixel-centre coordinates.
    void ellipse(float cx, float cy, float rx, float ry, uint8_t c);
    void disc(float cx, float cy, float r, uint8_t c) { ellipse(cx, cy, r, r, c); }
    // Filled polygon, points as x0, y0, x1, y1, ...
    void polygon(const std::vector<float>& pts, uint8_t c);
    // Copies the non-zero pixels of `src` with its top-left corner at (x, y).
    void paste(const Picture& src, int x, int y);
    // Every empty pixel next to (8 directions) a filled one becomes `c`.
    void outline(uint8_t c);
    Picture flippedH() const;
    Picture crop(int x, int y, int cw, int ch) const;
    // Rotated by `deg` degrees about the centre, nearest neighbour, into a size x size picture.
    Picture rotated(float deg, int size) const;
};

// Deterministic pseudo-random numbers, so that every build draws the same pixels.
struct Rng {
    uint32_t state;
    explicit Rng(uint32_t seed) : state(seed * 2654435761u + 12345u) {}
    uint32_t next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }
    float unit() { return static_cast<float>(next() & 0xFFFF) / 65536.0f; }
};

// 4x4 ordered-dither threshold in 0..1 for pixel (x, y): crisp gradients without blur.
float bayer(int x, int y);
// Picks an entry of the ramp first..first+count-1 for a position t in 0..1, dithered.
uint8_t rampDither(int first, int count, float t, int x, int y);
