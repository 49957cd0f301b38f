#include "golden_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>

#include "frame/objects.h"
#include "frame/startup.h"
#include "png_in.h"
#include "png_out.h"

namespace golden {
namespace {

constexpr int DIFF_MARK = 15; // white in the game palette

std::string goldenPath(const char* name) {
    return std::string(ZARNOK_SOURCE_DIR) + "/tests/golden/" + name + ".png";
}

std::string diffPath(const char* name) {
    return std::string(ZARNOK_GOLDEN_DIFF_DIR) + "/" + name + ".png";
}

bool renewing() {
    const char* v = std::getenv("ZARNOK_GOLDEN_RENEW");
    return v && *v && std::string(v) != "0";
}

const RGB* gamePalette() {
    return static_cast<const RGB*>(find_datafile_object(gameData, PALETTE_NAME)->dat);
}

// The palette as writePng stores it, for comparing with the one in a golden file.
png_color storedColour(const RGB& c) {
    return {static_cast<png_byte>(c.r * 255 / 63), static_cast<png_byte>(c.g * 255 / 63),
            static_cast<png_byte>(c.b * 255 / 63)};
}

// Golden, now and the differing pixels side by side, for a person to look at.
void writeDiffPicture(const char* name, const IndexedPicture* old, BITMAP* now) {
    std::filesystem::create_directories(ZARNOK_GOLDEN_DIFF_DIR);
    BITMAP* side = create_bitmap(now->w * 3, now->h);
    clear_bitmap(side);
    for (int y = 0; y < now->h; ++y)
        for (int x = 0; x < now->w; ++x) {
            const int c = getpixel(now, x, y);
            const bool inOld = old && x < old->w && y < old->h;
            const int was = inOld ? old->pixels[static_cast<size_t>(y) * old->w + x] : -1;
            if (inOld) putpixel(side, x, y, was);
            putpixel(side, now->w + x, y, c);
            if (was != c) putpixel(side, 2 * now->w + x, y, DIFF_MARK);
        }
    writePng(diffPath(name).c_str(), side, gamePalette());
    destroy_bitmap(side);
}

std::string describeDifference(const char* name, const IndexedPicture& old, BITMAP* now) {
    if (old.w != now->w || old.h != now->h) {
        char text[200];
        std::snprintf(text, sizeof text, "%s: the golden picture is %dx%d, the screen %dx%d", name,
                      old.w, old.h, now->w, now->h);
        return text;
    }
    const RGB* pal = gamePalette();
    for (int i = 0; i < 256; ++i) {
        const png_color want = storedColour(pal[i]);
        if (i >= old.paletteSize || old.palette[i].red != want.red ||
            old.palette[i].green != want.green || old.palette[i].blue != want.blue)
            return std::string(name) +
                   ": the golden picture's palette differs from the game "
                   "palette at colour " +
                   std::to_string(i);
    }
    int count = 0, x0 = now->w, y0 = now->h, x1 = -1, y1 = -1, fx = -1, fy = -1;
    std::map<std::pair<int, int>, int> changes;
    for (int y = 0; y < now->h; ++y)
        for (int x = 0; x < now->w; ++x) {
            const int was = old.pixels[static_cast<size_t>(y) * old.w + x];
            const int c = getpixel(now, x, y);
            if (was == c) continue;
            if (count++ == 0) fx = x, fy = y;
            x0 = std::min(x0, x), y0 = std::min(y0, y);
            x1 = std::max(x1, x), y1 = std::max(y1, y);
            ++changes[{was, c}];
        }
    if (count == 0) return "";
    auto most = changes.begin();
    for (auto it = changes.begin(); it != changes.end(); ++it)
        if (it->second > most->second) most = it;
    char text[400];
    std::snprintf(text, sizeof text,
                  "%s: %d pixels differ from the golden picture, within (%d,%d)-(%d,%d); first at "
                  "(%d,%d): golden colour %d, now %d; most often colour %d became %d (%d pixels). "
                  "Side by side: %s. If the change is meant, renew with `make goldens`.",
                  name, count, x0, y0, x1, y1, fx, fy,
                  old.pixels[static_cast<size_t>(fy) * old.w + fx], getpixel(now, fx, fy),
                  most->first.first, most->first.second, most->second, diffPath(name).c_str());
    return text;
}

} // namespace

std::string compareWithGolden(const char* name, BITMAP* picture) {
    IndexedPicture old;
    std::string error;
    const bool haveOld = readIndexedPng(goldenPath(name).c_str(), old, error);
    std::string difference =
        haveOld ? describeDifference(name, old, picture)
                : std::string(name) + ": no golden picture (" + error +
                      "); write it with `make goldens` and look at it before committing";
    if (difference.empty()) return "";
    writeDiffPicture(name, haveOld ? &old : nullptr, picture);
    if (!renewing()) return difference;
    writePng(goldenPath(name).c_str(), picture, gamePalette());
    std::printf("renewed %s: %s\n", name, difference.c_str());
    return "";
}

} // namespace golden
