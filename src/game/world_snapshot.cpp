#include "game/world_snapshot.h"

#include <cstring>

namespace {

// The drawing fields of every record and star, which the renderer alone writes.
struct Drawing {
    std::array<Animation, ANIM_POOL_SIZE> anims;
    std::array<Shot, SHOT_POOL_SIZE> shots;
    std::array<Enemy, ENEMY_POOL_SIZE> enemies;
    std::array<Star, STAR_COUNT> stars;
};
Drawing drawing; // large: kept out of the stack

template <class Record> void keepDrawing(Record& live, const Record& drawn) {
    live.drawn = drawn.drawn;
    live.drawnX = drawn.drawnX;
    live.drawnY = drawn.drawnY;
    live.drawnFrame = drawn.drawnFrame;
}

} // namespace

void takeSnapshot(WorldSnapshot& s) {
    std::size_t at = 0;
    visitWorld([&](auto& x) {
        std::memcpy(s.bytes.data() + at, &x, sizeof x);
        at += sizeof x;
    });
}

void restoreSnapshot(const WorldSnapshot& s) {
    std::size_t at = 0;
    visitWorld([&](auto& x) {
        std::memcpy(&x, s.bytes.data() + at, sizeof x);
        at += sizeof x;
    });
}

void restoreSnapshotKeepingDrawing(const WorldSnapshot& s) {
    drawing = {anims, shots, enemies, stars};
    restoreSnapshot(s);
    for (int i = 0; i < ANIM_POOL_SIZE; i++)
        keepDrawing(anims[i], drawing.anims[i]);
    for (int i = 0; i < SHOT_POOL_SIZE; i++)
        keepDrawing(shots[i], drawing.shots[i]);
    for (int i = 0; i < ENEMY_POOL_SIZE; i++)
        keepDrawing(enemies[i], drawing.enemies[i]);
    for (int i = 0; i < STAR_COUNT; i++) {
        stars[i].drawnX = drawing.stars[i].drawnX;
        stars[i].drawnY = drawing.stars[i].drawnY;
    }
}
