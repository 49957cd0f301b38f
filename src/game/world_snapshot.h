#pragma once
// A copy of the whole game in play, taken and put back: for benchmarks that time the same moment
// again and again, and for tests that play on from one moment twice.
//
// visitWorld is the one list of the game's state. A global the game logic reads or writes goes
// into it, and every snapshot then carries it.
#include <array>
#include <cstddef>
#include <type_traits>

#include "frame/settings.h"
#include "game/collisions.h"
#include "game/random.h"
#include "game/world.h"

// Calls part(x) for every part of the game's state, always in this order. The tick clock
// (logicTicks) and the program's own flags (timerInstalled, a requested screenshot) are not the
// game's state and stay out.
template <class Part> constexpr void visitWorld(Part&& part) {
    part(anims), part(animX), part(animY), part(shots), part(enemies);
    part(animStack), part(shotStack), part(enmyStack);
    part(stars), part(leftCannon), part(rightCannon);
    part(buildingX), part(buildingFloors), part(buildingStartFloors);
    part(tunnelX), part(tunnelY), part(leftTunnelBroken), part(rightTunnelBroken);
    part(buildingsChanged), part(tunnelChanged);
    part(gameOver), part(gameWon), part(endCountdown), part(bombLaunches);
    part(score), part(shownScore), part(wave), part(difficulty), part(wavePause), part(spawnTimer);
    part(SOS), part(MOS), part(BOS), part(STK), part(MTK), part(BTK);
    part(buildingBonus), part(accuracyBonus), part(shotsFired), part(shotsHit), part(accuracy);
    part(turnAngles), part(jokeMode), part(gameRandom);
}

constexpr std::size_t worldBytes() {
    std::size_t n = 0;
    visitWorld([&](auto& x) {
        static_assert(std::is_trivially_copyable_v<std::remove_reference_t<decltype(x)>>);
        n += sizeof x;
    });
    return n;
}

struct WorldSnapshot {
    std::array<unsigned char, worldBytes()> bytes;
};

void takeSnapshot(WorldSnapshot& s);

// Puts the whole world back as it was taken, the records' drawing fields included.
void restoreSnapshot(const WorldSnapshot& s);
// The same, but every record and star keeps the drawing fields it has now: they describe what
// backbuffer shows, so the next frame erases what is really there (the renderer's benchmarks).
void restoreSnapshotKeepingDrawing(const WorldSnapshot& s);
