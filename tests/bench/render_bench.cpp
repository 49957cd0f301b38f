// Cost of composing one game frame, as a multiple of one full 640 x 480 8-bit blit measured in
// the same run: an ordinary mid-wave frame (dirty rectangles only) and a frame that rebuilds
// the static layer (a bomb hit), plus the display's share. The final copy to the screen is
// left out: `screen` is a 1 x 1 memory bitmap while they run, so that blit clips to nothing.
#include <benchmark/benchmark.h>

#include <allegro.h>

#include <ctime>

#include "frame/startup.h"
#include "game/collisions.h"
#include "game/simulation.h"
#include "game/world.h"
#include "render/hud.h"
#include "render/render.h"

namespace {

// Process CPU time: the machine is shared, so wall time would mostly measure the neighbours.
double cpuSeconds() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

int activeSaucers() {
    int n = 0;
    for (const Enemy& e : enemies)
        n += e.active;
    return n;
}

int activeRecords() {
    int n = activeSaucers();
    for (const Shot& s : shots)
        n += s.active;
    for (const Animation& a : anims)
        n += a.active;
    return n;
}

// A game in progress: the cannons fire now and then at a wandering crosshair until a wave is
// running with several saucers up and shells, bombs, debris or explosions about.
void reachMidWave() {
    simStartGame(2, 4242);
    for (int t = 0; t < 6000 && !simGameEnded(); t++) {
        SimInput in;
        in.mouseX = 25 + (t * 7) % 590;
        in.mouseY = 40 + (t * 3) % 200;
        in.buttons = t % 8 == 0 ? 3 : 0;
        simTick(in);
        if (wavePause == 0 && activeSaucers() >= 4 && activeRecords() >= 25) break;
    }
    fullRedrawRequested = true;
    renderFrame();
}

double secondsPerFullBlit(int count) {
    BITMAP* target = create_bitmap(640, 480);
    double start = cpuSeconds();
    for (int i = 0; i < count; i++)
        blit(backbuffer, target, 0, 0, 0, 0, 640, 480);
    double spent = cpuSeconds() - start;
    benchmark::DoNotOptimize(target->line[0][0]);
    destroy_bitmap(target);
    return spent / count;
}

template <class Work> void measure(benchmark::State& state, Work&& work) {
    reachMidWave();
    BITMAP* realScreen = screen;
    BITMAP* tinyScreen = create_bitmap(1, 1);
    screen = tinyScreen;
    long frames = 0;
    double start = cpuSeconds();
    for (auto _ : state) {
        work();
        frames++;
    }
    double frameSeconds = (cpuSeconds() - start) / static_cast<double>(frames);
    screen = realScreen;
    destroy_bitmap(tinyScreen);
    double blitSeconds = secondsPerFullBlit(2000);
    state.counters["blits_per_frame"] = frameSeconds / blitSeconds;
    state.counters["full_blit_us"] = blitSeconds * 1e6;
    state.counters["moving_records"] = activeRecords();
    state.counters["saucers"] = activeSaucers();
}

void BM_RenderOrdinaryFrame(benchmark::State& state) {
    measure(state, [] { renderFrame(); });
}

void BM_RenderStaticLayerRebuild(benchmark::State& state) {
    measure(state, [] {
        buildingsChanged = true;
        renderFrame();
    });
}

// The display's share of an ordinary frame: its texts are drawn afresh every frame.
void BM_RenderDisplayOnly(benchmark::State& state) {
    measure(state, [] { drawHud(); });
}

} // namespace

BENCHMARK(BM_RenderOrdinaryFrame);
BENCHMARK(BM_RenderStaticLayerRebuild);
BENCHMARK(BM_RenderDisplayOnly);
