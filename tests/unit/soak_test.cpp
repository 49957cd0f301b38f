// Whole games played headless by a scripted gunner, with the world's invariants checked after
// every tick. `make test` plays a few games per difficulty; set ZARNOK_SOAK_GAMES to play more
// (see the developers' section of the README).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "frame/objects.h"
#include "gunner.h"
#include "game/simulation.h"
#include "game/waves.h"
#include "game/world.h"
#include "screens/menu.h"

namespace {

constexpr int SHORT_GAMES = 2;
// A gunner who guards the tunnels but cannot finish a wave could hold out for ever; after this
// many ticks (over an hour and a half of play) it gives up with Escape, as a player would.
constexpr int PATIENCE = 150000;
constexpr int TICK_LIMIT = PATIENCE + 1000; // Escape must end any game within its countdown

int gamesPerDifficulty() {
    const char* env = std::getenv("ZARNOK_SOAK_GAMES");
    int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : SHORT_GAMES;
}

// Everything beyond the pools' own bookkeeping that must hold after every tick.
std::string worldFault() {
    if (const char* f = checkPoolInvariants()) return f;
    char buf[160];
    auto fault = [&](const char* what, int a, int b) {
        std::snprintf(buf, sizeof buf, "%s (%d, %d)", what, a, b);
        return std::string(buf);
    };
    int flying[3] = {0, 0, 0};
    for (const Enemy& e : enemies)
        if (e.active) {
            if (e.size < 0 || e.size > 2) return fault("saucer size", e.slot, e.size);
            if (e.hitPoints < 1 || e.hitPoints > 3) return fault("hit points", e.slot, e.hitPoints);
            flying[e.size]++;
        }
    if (flying[0] != SOS || flying[1] != MOS || flying[2] != BOS)
        return fault("in-flight counters disagree with the pool", SOS + MOS + BOS,
                     flying[0] + flying[1] + flying[2]);
    if (SOS < 0 || MOS < 0 || BOS < 0) return fault("negative in-flight counter", SOS, MOS);
    if (SOS > STK) return fault("SOS > STK", SOS, STK);
    if (MOS > MTK) return fault("MOS > MTK", MOS, MTK);
    if (BOS > BTK) return fault("BOS > BTK", BOS, BTK);
    for (const Shot& s : shots)
        if (s.active) {
            bool known = s.kind == KIND_SHELL || s.kind == KIND_BOMB || s.kind == KIND_DRILL_BOMB ||
                         (s.kind >= 4 && s.kind <= 24);
            if (!known) return fault("shot kind", s.slot, s.kind);
            if (!std::isfinite(s.x) || !std::isfinite(s.y))
                return fault("shot position", s.slot, 0);
            if (s.anim.frame < 0 || s.anim.frame >= OBJ_COUNT)
                return fault("shot frame", s.slot, s.anim.frame);
        }
    if (score < 0 || score > 99999) return fault("score", score, 0);
    if (shownScore < 0 || shownScore > 99999) return fault("shown score", shownScore, 0);
    if (!(accuracy >= 0.0f && accuracy <= 1.0f))
        return fault("accuracy x1000", static_cast<int>(accuracy * 1000), 0);
    if (wave < 0 || wave > WAVE_COUNT) return fault("wave", wave, 0);
    if (wavePause < 0 || wavePause > WAVE_PAUSE_TICKS) return fault("wave pause", wavePause, 0);
    if (spawnTimer < 0 || spawnTimer > LAUNCH_INTERVAL) return fault("spawn timer", spawnTimer, 0);
    for (int i = 0; i < 4; i++)
        if (buildingFloors[i] < 0 || buildingFloors[i] > buildingStartFloors[i])
            return fault("building floors", i, buildingFloors[i]);
    if (leftTunnelBroken < 0 || leftTunnelBroken > 11)
        return fault("left tunnel", leftTunnelBroken, 0);
    if (rightTunnelBroken < 0 || rightTunnelBroken > 11)
        return fault("right tunnel", rightTunnelBroken, 0);
    // A cannon falls exactly when its tunnel's last segment breaks.
    if (leftCannon.alive != (leftTunnelBroken < 11))
        return fault("left cannon", leftCannon.alive, leftTunnelBroken);
    if (rightCannon.alive != (rightTunnelBroken < 11))
        return fault("right cannon", rightCannon.alive, rightTunnelBroken);
    for (const Cannon* c : {&leftCannon, &rightCannon})
        if (!(c->heat >= 0.0f && c->heat <= 20.0f))
            return fault("heat x100", static_cast<int>(c->heat * 100), 0);
    return {};
}

struct Figures {
    int won = 0, lost = 0, abandoned = 0;
    long long ticks = 0;
    int waveSum = 0, waveMin = WAVE_COUNT, waveMax = 0;
    int scoreMax = 0;
};

void soak(int d) {
    const int games = gamesPerDifficulty();
    Figures f;
    for (int g = 0; g < games; g++) {
        const unsigned seed = 1000u * d + g;
        simStartGame(d, seed);
        jokeMode = g % 5 == 1; // falling shells that can hit the city, every fifth game
        Gunner gunner(seed, (g % 4) * 6);
        int t = 0;
        while (!simGameEnded() && t < TICK_LIMIT) {
            SimInput in = gunner.next();
            in.escape = t >= PATIENCE;
            simTick(in);
            t++;
            std::string fault = worldFault();
            ASSERT_TRUE(fault.empty())
                << "difficulty " << d << " seed " << seed << " tick " << t << ": " << fault;
        }
        ASSERT_TRUE(simGameEnded()) << "difficulty " << d << " seed " << seed << " never ended";
        ASSERT_TRUE(gameWon || gameOver);
        if (gameWon) {
            EXPECT_EQ(wave, WAVE_COUNT);
            EXPECT_EQ(STK + MTK + BTK, 0);
        }
        (gameWon ? f.won : t > PATIENCE ? f.abandoned : f.lost)++;
        f.ticks += t;
        f.waveSum += wave;
        f.waveMin = std::min(f.waveMin, wave);
        f.waveMax = std::max(f.waveMax, wave);
        f.scoreMax = std::max(f.scoreMax, score);
    }
    jokeMode = false;
    std::printf("soak difficulty %d: %d games, %d won, %d lost, %d abandoned, waves reached %d..%d "
                "(mean %.1f), best score %d, %lld ticks\n",
                d, games, f.won, f.lost, f.abandoned, f.waveMin, f.waveMax,
                static_cast<double>(f.waveSum) / games, f.scoreMax, f.ticks);
}

TEST(Soak, WholeGamesOnEasy) {
    soak(1);
}
TEST(Soak, WholeGamesOnNormal) {
    soak(2);
}
TEST(Soak, WholeGamesOnHard) {
    soak(3);
}

} // namespace
