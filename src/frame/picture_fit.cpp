#include "frame/picture_fit.h"

#include <algorithm>

PictureFit pictureFit;

namespace {
// Panels above or below and a title bar take about this much of a desktop's height.
constexpr int DESKTOP_FURNITURE_H = 80;
} // namespace

int largestScaleWithin(int w, int h) {
    return std::clamp(std::min(w / GAME_W, h / GAME_H), 1, MOST_SCALE);
}

int defaultWindowScale(int desktopW, int desktopH) {
    return largestScaleWithin(desktopW, desktopH - DESKTOP_FURNITURE_H);
}

int windowScaleFor(int asked, int desktopW, int desktopH) {
    const int fits = defaultWindowScale(desktopW, desktopH);
    return asked > 0 && asked < fits ? asked : fits;
}

PictureFit centredFit(int screenW, int screenH, int scale) {
    return {scale, std::max(0, (screenW - GAME_W * scale) / 2),
            std::max(0, (screenH - GAME_H * scale) / 2)};
}
