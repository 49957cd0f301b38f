#include "blit_unit.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {
constexpr std::uintptr_t PAGE = 4096;
constexpr int W = 640, H = 480;
// The rows of each target made, for freeing it.
std::array<std::pair<BITMAP*, void*>, 8> made{};
} // namespace

BITMAP* createBlitTarget(BITMAP* like) {
    for (auto& [bitmap, rows] : made) {
        if (bitmap) continue;
        // Allegro reaches a memory bitmap's pixels through its row table alone, so the rows
        // can lie in a buffer of our own; the one Allegro allocated stays with the bitmap.
        auto* buffer = static_cast<unsigned char*>(std::aligned_alloc(PAGE, W * H + PAGE));
        bitmap = buffer ? create_bitmap_ex(8, W, H) : nullptr;
        if (!bitmap) {
            std::free(buffer);
            return nullptr;
        }
        rows = buffer;
        const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(like->line[0]) % PAGE;
        for (int y = 0; y < H; y++)
            bitmap->line[y] = buffer + offset + static_cast<std::size_t>(y) * W;
        clear_bitmap(bitmap);
        return bitmap;
    }
    return nullptr;
}

void destroyBlitTarget(BITMAP* target) {
    for (auto& [bitmap, rows] : made) {
        if (!target || bitmap != target) continue;
        destroy_bitmap(bitmap);
        std::free(rows);
        bitmap = nullptr;
        rows = nullptr;
    }
}
