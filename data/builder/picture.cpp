#include "picture.h"

#include <algorithm>
#include <cmath>

#include "maths.h"

Picture::Picture(int width, int height, uint8_t fillColour)
    : w(width), h(height), px(static_cast<size_t>(width) * height, fillColour) {}

void Picture::fill(uint8_t c) {
    std::fill(px.begin(), px.end(), c);
}

void Picture::rect(int x0, int y0, int x1, int y1, uint8_t c) {
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); y++)
        hline(x0, x1, y, c);
}

void Picture::frame(int x0, int y0, int x1, int y1, uint8_t c) {
    hline(x0, x1, y0, c);
    hline(x0, x1, y1, c);
    for (int y = y0; y <= y1; y++) {
        set(x0, y, c);
        set(x1, y, c);
    }
}

void Picture::hline(int x0, int x1, int y, uint8_t c) {
    for (int x = std::min(x0, x1); x <= std::max(x0, x1); x++)
        set(x, y, c);
}

void Picture::line(int x0, int y0, int x1, int y1, uint8_t c) {
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        set(x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Picture::thickLine(float x0, float y0, float x1, float y1, float r, uint8_t c) {
    float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    int minX = static_cast<int>(std::floor(std::min(x0, x1) - r)),
        maxX = static_cast<int>(std::ceil(std::max(x0, x1) + r));
    int minY = static_cast<int>(std::floor(std::min(y0, y1) - r)),
        maxY = static_cast<int>(std::ceil(std::max(y0, y1) + r));
    for (int y = minY; y <= maxY; y++)
        for (int x = minX; x <= maxX; x++) {
            float px0 = x + 0.5f - x0, py0 = y + 0.5f - y0;
            float t = len2 > 0 ? std::clamp((px0 * dx + py0 * dy) / len2, 0.0f, 1.0f) : 0.0f;
            float ex = px0 - t * dx, ey = py0 - t * dy;
            if (ex * ex + ey * ey <= r * r) set(x, y, c);
        }
}

void Picture::ellipse(float cx, float cy, float rx, float ry, uint8_t c) {
    if (rx <= 0 || ry <= 0) return;
    for (int y = static_cast<int>(std::floor(cy - ry)); y <= static_cast<int>(std::ceil(cy + ry));
         y++)
        for (int x = static_cast<int>(std::floor(cx - rx));
             x <= static_cast<int>(std::ceil(cx + rx)); x++) {
            float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1.0f) set(x, y, c);
        }
}

void Picture::polygon(const std::vector<float>& pts, uint8_t c) {
    size_t n = pts.size() / 2;
    if (n < 3) return;
    float minY = pts[1], maxY = pts[1];
    for (size_t i = 0; i < n; i++) {
        minY = std::min(minY, pts[2 * i + 1]);
        maxY = std::max(maxY, pts[2 * i + 1]);
    }
    for (int y = static_cast<int>(std::floor(minY)); y <= static_cast<int>(std::ceil(maxY)); y++) {
        float sy = y + 0.5f;
        std::vector<float> xs;
        for (size_t i = 0; i < n; i++) {
            float ax = pts[2 * i], ay = pts[2 * i + 1];
            float bx = pts[2 * ((i + 1) % n)], by = pts[2 * ((i + 1) % n) + 1];
            if ((ay <= sy && by > sy) || (by <= sy && ay > sy))
                xs.push_back(ax + (sy - ay) / (by - ay) * (bx - ax));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t k = 0; k + 1 < xs.size(); k += 2)
            for (int x = static_cast<int>(std::ceil(xs[k] - 0.5f)); x + 0.5f <= xs[k + 1]; x++)
                set(x, y, c);
    }
}

void Picture::paste(const Picture& src, int x, int y) {
    for (int j = 0; j < src.h; j++)
        for (int i = 0; i < src.w; i++)
            if (uint8_t c = src.get(i, j)) set(x + i, y + j, c);
}

void Picture::outline(uint8_t c) {
    Picture copy = *this;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            if (copy.get(x, y)) continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; dy++)
                for (int dx = -1; dx <= 1; dx++)
                    if (copy.get(x + dx, y + dy)) near = true;
            if (near) set(x, y, c);
        }
}

Picture Picture::flippedH() const {
    Picture out(w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            out.set(w - 1 - x, y, get(x, y));
    return out;
}

Picture Picture::crop(int x, int y, int cw, int ch) const {
    Picture out(cw, ch);
    for (int j = 0; j < ch; j++)
        for (int i = 0; i < cw; i++)
            out.set(i, j, get(x + i, y + j));
    return out;
}

Picture Picture::rotated(float deg, int size) const {
    Picture out(size, size);
    float a = deg * 3.14159265f / 180.0f, ca = maths::cos(a), sa = maths::sin(a);
    float ocx = size / 2.0f, ocy = size / 2.0f, icx = w / 2.0f, icy = h / 2.0f;
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            float dx = x + 0.5f - ocx, dy = y + 0.5f - ocy;
            float sx = ca * dx + sa * dy + icx, sy = -sa * dx + ca * dy + icy;
            out.set(x, y, get(static_cast<int>(std::floor(sx)), static_cast<int>(std::floor(sy))));
        }
    return out;
}

float bayer(int x, int y) {
    static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (m[y & 3][x & 3] + 0.5f) / 16.0f;
}

uint8_t rampDither(int first, int count, float t, int x, int y) {
    float v = std::clamp(t, 0.0f, 1.0f) * (count - 1);
    int base = static_cast<int>(v);
    if (base < count - 1 && v - base > bayer(x, y)) base++;
    return static_cast<uint8_t>(first + base);
}
