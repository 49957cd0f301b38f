#pragma once
// Rectangles of the screen as the renderer plans with them.
#include <algorithm>

// x0, y0 inclusive, x1, y1 exclusive; empty when x1 <= x0 or y1 <= y0.
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool operator==(const Box&) const = default;
};

constexpr Box boxAt(int x, int y, int w, int h) {
    return {x, y, x + w, y + h};
}

// The part of `a` that lies in `b`; empty when they do not meet.
constexpr Box overlap(const Box& a, const Box& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// The smallest box that holds both.
constexpr Box around(const Box& a, const Box& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// The part of `b` that lies on the 640 x 480 screen.
constexpr Box onScreen(const Box& b) {
    return overlap(b, {0, 0, 640, 480});
}

constexpr Box screenPart(int x, int y, int w, int h) {
    return onScreen(boxAt(x, y, w, h));
}

// A rectangle of the screen, corners inclusive.
struct ScreenArea {
    int x0, y0, x1, y1;
    bool operator==(const ScreenArea&) const = default;
};
inline Box boxOf(const ScreenArea& a) {
    return boxAt(a.x0, a.y0, a.x1 - a.x0 + 1, a.y1 - a.y0 + 1);
}
