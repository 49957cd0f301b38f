// Cost of one logic tick in a crowded moment and in an ordinary one, each next to the cost of
// one full-screen blit of an 8-bit memory bitmap (what every frame pays at least once). Every
// tick polls the music as a game with music on does (bench_music.h); the music alone is its
// own case.
#include <benchmark/benchmark.h>

#include <allegro.h>

#include <algorithm>
#include <array>
#include <ctime>

#include "bench_music.h"
#include "blit_unit.h"
#include "frame/objects.h"
#include "frame/resources.h"
#include "frame/startup.h"
#include "game/simulation.h"
#include "game/waves.h"
#include "game/world.h"
#include "game/world_snapshot.h"
#include "music/music.h"

namespace {

SimInput firing(int t) {
    SimInput in;
    in.mouseX = 25 + (t * 37) % 590;
    in.mouseY = 20 + (t * 13) % 200;
    in.buttons = 3;
    return in;
}

// 25 saucers over the whole sky, 190 shots (shells climbing among them, bombs and drill bombs
// falling, debris tumbling) and all 300 pool animations playing. Two cannons firing every 12
// ticks keep at most about 10 shells in the air (a shell is gone within 58 ticks), so a crowd
// the game can reach holds 12; the shell storm of 64 is beyond play, kept as a worst case.
template <int SHELLS> void buildCrowd() {
    constexpr int BOMBS = 70;
    simStartGame(2, 7);
    simTick(SimInput{}); // wave 1 begins
    wave = 10;
    wavePause = 0;
    STK = MTK = BTK = 40; // far from the end of the wave
    for (int i = 0; i < ENEMY_POOL_SIZE; i++) {
        int s = enmyStack.peek();
        enemies[s].start(30 + i * 24, 30 + (i * 37) % 110, i % 2 ? 175.0f : 5.0f, i % 3, s);
        enmyStack.pop();
    }
    for (int i = 0; i < 190; i++) {
        int x = 40 + (i * 53) % 560;
        int y = 40 + (i * 29) % 250;
        if (i < SHELLS)
            spawnShot(x, y + 60, (250.0f + i % 40) * DEG_TO_RAD, 5.0f, SHOT_SHELL, KIND_SHELL);
        else if (i < SHELLS + BOMBS)
            spawnShot(x, y, 90.0f * DEG_TO_RAD, i % 2 ? 0.8f : 1.0f, SHOT_BOMB,
                      i % 2 ? KIND_BOMB : KIND_DRILL_BOMB);
        else
            spawnShot(x, y, (200.0f + i) * DEG_TO_RAD, 3.0f, SHOT_DEBRIS, 4 + i % 21);
    }
    for (int i = 0; animStack.peek() >= 0; i++)
        spawnAnim(20 + (i * 41) % 600, 20 + (i * 17) % 400, OBJ_EXPLOSION, OBJ_EXPLOSION_COUNT,
                  MODE_ONCE, 4);
}

// Wave 8 on normal, some 300 ticks after its pause, both cannons firing at a sweeping crosshair.
void buildOrdinaryMoment() {
    simStartGame(2, 11);
    simTick(SimInput{});
    while (wave < 7) {
        STK = MTK = BTK = 0;
        startNextWave();
    }
    STK = MTK = BTK = 0;
    simTick(SimInput{}); // wave 8 begins
    for (int t = 0; t < 75 + 300; t++)
        simTick(firing(t));
}

// Ticks and blits are timed one at a time on the same cheap monotonic clock (no system call
// in the timed span), and each is summed up by its median: a turn given to another program on
// this shared machine lands in a few samples and moves the median hardly at all.
double nowNanoseconds() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e9 + static_cast<double>(ts.tv_nsec);
}

template <size_t N> double median(std::array<double, N>& samples, size_t count) {
    auto mid = samples.begin() + count / 2;
    std::nth_element(samples.begin(), mid, samples.begin() + count);
    return *mid;
}

// Nanoseconds of one full blit (see blit_unit.h), median of single timed blits.
double blitNanoseconds() {
    BITMAP* to = createBlitTarget(backbuffer);
    static std::array<double, 2001> samples;
    for (double& t : samples) {
        double t0 = nowNanoseconds();
        blit(backbuffer, to, 0, 0, 0, 0, 640, 480);
        t = nowNanoseconds() - t0;
    }
    destroyBlitTarget(to);
    return median(samples, samples.size());
}

// Times single ticks from the same moment (restored outside the timed part) and reports their
// median also as a multiple of one full-screen blit measured the same way in the same run.
void measureTick(benchmark::State& state, void (*build)()) {
    build();
    static WorldSnapshot moment; // large: kept out of the stack
    takeSnapshot(moment);
    const SimInput in = firing(1);
    const int saucers = SOS + MOS + BOS;
    const int busyShots = SHOT_POOL_SIZE - 1 - shotStack.top;
    const int busyAnims = ANIM_POOL_SIZE - 1 - animStack.top;
    int shells = 0;
    for (const Shot& s : shots)
        shells += s.active && s.type == SHOT_SHELL;
    const double blitNs = blitNanoseconds();
    startBenchMusic();
    static std::array<double, 1 << 20> samples;
    size_t n = 0;
    for (auto _ : state) {
        restoreSnapshot(moment);
        double t0 = nowNanoseconds();
        simTick(in);
        double ns = nowNanoseconds() - t0;
        state.SetIterationTime(ns / 1e9);
        if (n < samples.size()) samples[n++] = ns;
    }
    stopBenchMusic();
    state.counters["saucers"] = saucers;
    state.counters["shots"] = busyShots;
    state.counters["shells"] = shells;
    state.counters["anims"] = busyAnims;
    state.counters["blit_us"] = blitNs / 1000;
    if (n == 0) return;
    const double tickNs = median(samples, n);
    state.counters["median_tick_us"] = tickNs / 1000;
    state.counters["tick_per_blit"] = tickNs / blitNs;
}

void BM_FullScreenBlit(benchmark::State& state) {
    BITMAP* to = createBlitTarget(backbuffer);
    for (auto _ : state) {
        blit(backbuffer, to, 0, 0, 0, 0, 640, 480);
        benchmark::ClobberMemory();
    }
    destroyBlitTarget(to);
}

void BM_CrowdedTick(benchmark::State& state) {
    measureTick(state, buildCrowd<12>);
}
void BM_ShellStormTick(benchmark::State& state) {
    measureTick(state, buildCrowd<64>);
}
void BM_OrdinaryMidWaveTick(benchmark::State& state) {
    measureTick(state, buildOrdinaryMoment);
}

// The music's share of every tick above: one poll, timed alone.
void BM_MusicPoll(benchmark::State& state) {
    startBenchMusic();
    for (auto _ : state) {
        double t0 = nowNanoseconds();
        musicTick();
        state.SetIterationTime((nowNanoseconds() - t0) / 1e9);
    }
    stopBenchMusic();
}

} // namespace

BENCHMARK(BM_FullScreenBlit);
BENCHMARK(BM_CrowdedTick)->UseManualTime();
BENCHMARK(BM_ShellStormTick)->UseManualTime();
BENCHMARK(BM_OrdinaryMidWaveTick)->UseManualTime();
BENCHMARK(BM_MusicPoll)->UseManualTime();
