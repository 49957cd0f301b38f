// Cost of one game frame, as a multiple of one full 640 x 480 8-bit blit measured in the same
// run: an ordinary mid-wave frame, the frame right after a logic tick, a frame that rebuilds the
// static layer (a bomb hit), and the display's share; and an average second of play with
// pacing. The frame's copy to the window is included: `screen` is a 32-bit memory bitmap of the
// window's size while they run, as the game's window is on a 24- or 32-bit X display, so every
// pixel copied is converted on the way.
//
// Without pacing the game loop draws a frame on every pass, thousands a second, and the logic
// ticks 25 times a second, so the ordinary frame of a wave in progress shows the world the frame
// before showed and copies nothing to the window. The frame after a tick is
// the other kind, about one in a few hundred: everything that moves has moved (saucers, shells,
// stars, the aim, the counters). For it, eight recorded consecutive ticks of a wave in progress
// are put back between frames, outside the timed part: forth and back again (0 to 7, then 6 down
// to 0, and so on), so that every frame is one tick away from the one before. Going round from
// the last straight to the first would make one frame in eight undo seven ticks at once, which
// no frame of play does and which cost a third more than the others.
#include <benchmark/benchmark.h>

#include <allegro.h>

#include <chrono>
#include <ctime>
#include <vector>

#include "frame/mouse.h"
#include "frame/picture_fit.h"
#include "frame/startup.h"
#include "game/collisions.h"
#include "game/simulation.h"
#include "game/world.h"
#include "game/world_snapshot.h"
#include "game/cannons.h"
#include "render/hud.h"
#include "render/present.h"
#include "render/render.h"

#include <allegro/internal/aintern.h>

#include "bench_music.h"
#include "blit_unit.h"
#include "frame/objects.h"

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

// The game's window on a 24- or 32-bit X display: opened in the display's depth, 32 bits a
// pixel, which the X server takes as they are. With the argument
// window:0 a case runs against a 1 x 1 `screen` instead, to which the copy clips to nothing:
// the frame's composition alone.
BITMAP* windowScreen(int scale = 1) {
    set_color_depth(32);
    BITMAP* b = create_bitmap(640 * scale, 480 * scale);
    set_color_depth(8);
    clear_bitmap(b);
    return b;
}

// The window as Allegro's X11 driver keeps it for an 8-bit game on a 24-bit display: an 8-bit
// picture the game copies into, each copied rectangle of which the driver then converts into the
// 32-bit image it hands to the X server (here a 32-bit memory bitmap: the same per-pixel palette
// conversion). The game opens it only on an 8-, 15- or 16-bit desktop, or when the true-colour
// mode cannot be set.
GFX_VTABLE convertingVtable;
BITMAP* xImage = nullptr;
void (*plainBlit)(BITMAP*, BITMAP*, int, int, int, int, int, int) = nullptr;

void blitAndConvert(BITMAP* src, BITMAP* dst, int sx, int sy, int dx, int dy, int w, int h) {
    plainBlit(src, dst, sx, sy, dx, dy, w, h);
    blit(dst, xImage, dx, dy, dx, dy, w, h);
}

BITMAP* eightBitWindow(int scale) {
    xImage = windowScreen(scale);
    BITMAP* b = create_bitmap_ex(8, 640 * scale, 480 * scale);
    clear_bitmap(b);
    convertingVtable = *b->vtable;
    plainBlit = convertingVtable.blit_to_self; // a copy between memory bitmaps
    convertingVtable.blit_to_self = blitAndConvert;
    b->vtable = &convertingVtable;
    return b;
}

void destroyEightBitWindow(BITMAP* b) {
    destroy_bitmap(xImage);
    xImage = nullptr;
    destroy_bitmap(b);
}

BITMAP* benchScreen(const benchmark::State& state) {
    return state.range(0) ? windowScreen() : create_bitmap(1, 1);
}

// The crosshair the game shows, over the window.
void showPointer() {
    mouse_sprite = FRAME_BITMAP(OBJ_POINTER);
    mouse_x_focus = mouse_y_focus = 20;
    _mouse_on = TRUE;
}

double secondsPerFullWindowCopy(int count) {
    BITMAP* target = windowScreen();
    double start = cpuSeconds();
    for (int i = 0; i < count; i++)
        blit(backbuffer, target, 0, 0, 0, 0, 640, 480);
    double spent = cpuSeconds() - start;
    destroy_bitmap(target);
    return spent / count;
}

double secondsPerFullBlit(int count) {
    BITMAP* target = createBlitTarget(backbuffer);
    double start = cpuSeconds();
    for (int i = 0; i < count; i++)
        blit(backbuffer, target, 0, 0, 0, 0, 640, 480);
    double spent = cpuSeconds() - start;
    benchmark::DoNotOptimize(target->line[0][0]);
    destroyBlitTarget(target);
    return spent / count;
}

template <class Work> void measure(benchmark::State& state, Work&& work) {
    reachMidWave();
    BITMAP* realScreen = screen;
    BITMAP* window = benchScreen(state);
    screen = window;
    renderFrame();
    long frames = 0;
    double start = cpuSeconds();
    for (auto _ : state) {
        work();
        frames++;
    }
    double frameSeconds = (cpuSeconds() - start) / static_cast<double>(frames);
    screen = realScreen;
    destroy_bitmap(window);
    double blitSeconds = secondsPerFullBlit(2000);
    state.counters["blits_per_frame"] = frameSeconds / blitSeconds;
    state.counters["full_blit_us"] = blitSeconds * 1e6;
    state.counters["window_copy_us"] = secondsPerFullWindowCopy(500) * 1e6;
    state.counters["moving_records"] = activeRecords();
    state.counters["saucers"] = activeSaucers();
}

// Wall time of single short calls (the moved-world frame can only be timed one at a time),
// less what reading the clock costs; the blit is timed the same way for a fair ratio.
using Clock = std::chrono::steady_clock;

double clockCost() {
    auto start = Clock::now();
    for (int i = 0; i < 10000; i++)
        benchmark::DoNotOptimize(Clock::now());
    return std::chrono::duration<double>(Clock::now() - start).count() / 10000;
}

template <class Work> double timeOnce(Work&& work) {
    auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_RenderFrameAfterTick(benchmark::State& state) {
    reachMidWave();
    // The records' drawing fields stay as the renderer left them when a tick is put back: they
    // describe what is in backbuffer now.
    std::vector<WorldSnapshot> ticks(8);
    for (int t = 0; t < 8; t++) {
        SimInput in;
        in.mouseX = 100 + t * 37;
        in.mouseY = 60 + t * 11;
        in.buttons = t % 4 == 0 ? 3 : 0;
        simTick(in);
        takeSnapshot(ticks[t]);
    }
    BITMAP* realScreen = screen;
    BITMAP* window = benchScreen(state);
    screen = window;
    restoreSnapshotKeepingDrawing(ticks[0]);
    renderFrame();
    double overhead = clockCost();
    double frameSeconds = 0, blitSeconds = 0;
    long frames = 0;
    BITMAP* target = createBlitTarget(backbuffer);
    const long round = 2 * (static_cast<long>(ticks.size()) - 1); // 0 .. 7 .. 1
    for (auto _ : state) {
        const long step = (frames + 1) % round;
        restoreSnapshotKeepingDrawing(
            ticks[step < static_cast<long>(ticks.size()) ? step : round - step]);
        frameSeconds += timeOnce([] { renderFrame(); }) - overhead;
        blitSeconds += timeOnce([=] { blit(backbuffer, target, 0, 0, 0, 0, 640, 480); }) - overhead;
        frames++;
    }
    destroyBlitTarget(target);
    screen = realScreen;
    destroy_bitmap(window);
    state.counters["blits_per_frame"] = frameSeconds / blitSeconds;
    state.counters["full_blit_us"] = blitSeconds / static_cast<double>(frames) * 1e6;
    state.counters["frame_us"] = frameSeconds / static_cast<double>(frames) * 1e6;
    state.counters["moving_records"] = activeRecords();
    state.counters["saucers"] = activeSaucers();
}

// A frame between ticks: the same world again.
void BM_RenderOrdinaryFrame(benchmark::State& state) {
    measure(state, [] { renderFrame(); });
}

void BM_RenderStaticLayerRebuild(benchmark::State& state) {
    measure(state, [] {
        buildingsChanged = true;
        renderFrame();
    });
}

// A second of play with pacing, on average: 25 logic ticks with the music and a frame after
// each; between ticks, the frames input asks for, here the pointer moved 50 times a second (a
// mouse reporting while the player aims); and after every wake-up a second look that finds
// nothing changed. Reported as the share of one core that second takes. The argument scale
// shows the picture in a window that many times the game's size; depth 32 is the game's window
// on a true-colour display (the figures that count), depth 8 the 8-bit window it falls back to,
// with the X11 driver's conversion.
void BM_SecondOfPlay(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(1));
    pictureFit = {scale, 0, 0};
    reachMidWave();
    showPointer();
    if (scale > 1) useGamePointer(FRAME_BITMAP(OBJ_POINTER), 20);
    BITMAP* realScreen = screen;
    const bool eightBit = state.range(0) && state.range(2) == 8;
    BITMAP* window = !state.range(0) ? create_bitmap(1, 1)
                     : eightBit      ? eightBitWindow(scale)
                                     : windowScreen(scale);
    screen = window;
    preparePresent(); // for this window's depth
    state.SetLabel(eightBit ? "8-bit fallback window" : "the game's window");
    startBenchMusic();
    renderFrame();
    int t = 0;
    double spent = 0;
    long seconds = 0;
    for (auto _ : state) {
        double start = cpuSeconds();
        for (int tick = 0; tick < 25; tick++, t++) {
            SimInput in;
            in.mouseX = 25 + (t * 7) % 590;
            in.mouseY = 40 + (t * 3) % 200;
            in.buttons = t % 8 == 0 ? 3 : 0;
            simTick(in);
            renderFrame();
            renderFrame();
            for (int move = 1; move <= 2; move++) {
                setGameMouseVariables(gameMouseX() + 3 * move, gameMouseY() - move);
                renderFrame();
                renderFrame();
            }
        }
        spent += cpuSeconds() - start;
        seconds++;
        if (simGameEnded()) {
            state.PauseTiming();
            reachMidWave();
            state.ResumeTiming();
        }
    }
    stopBenchMusic();
    screen = realScreen;
    if (eightBit)
        destroyEightBitWindow(window);
    else
        destroy_bitmap(window);
    _mouse_on = FALSE;
    pictureFit = {};
    preparePresent();
    state.counters["core_percent"] = spent / static_cast<double>(seconds) * 100.0;
    state.counters["ticks"] = 25;
    state.counters["frames"] = 25 * 6;
}

// The display drawn whole, as in a frame that draws everything.
void BM_RenderDisplayOnly(benchmark::State& state) {
    measure(state, [] { drawHud(); });
}

} // namespace

BENCHMARK(BM_RenderOrdinaryFrame)->ArgName("window")->Arg(1)->Arg(0);
BENCHMARK(BM_RenderFrameAfterTick)->ArgName("window")->Arg(1)->Arg(0);
BENCHMARK(BM_RenderStaticLayerRebuild)->ArgName("window")->Arg(1)->Arg(0);
BENCHMARK(BM_RenderDisplayOnly)->ArgName("window")->Arg(0);
BENCHMARK(BM_SecondOfPlay)
    ->ArgNames({"window", "scale", "depth"})
    ->Args({1, 1, 32})
    ->Args({1, 2, 32})
    ->Args({1, 3, 32})
    ->Args({1, 1, 8})
    ->Args({1, 2, 8})
    ->Args({1, 3, 8})
    ->Unit(benchmark::kMillisecond);
