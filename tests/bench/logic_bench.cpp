// Cost of one logic tick of a game in progress, with both cannons firing at a wandering
// crosshair (the game loop must keep up with 25 ticks per second).
#include <benchmark/benchmark.h>

#include "game/simulation.h"

static void BM_LogicTick(benchmark::State& state) {
    simStartGame(2, 99);
    int t = 0;
    for (auto _ : state) {
        SimInput in;
        in.mouseX = 25 + (t * 7) % 590;
        in.mouseY = (t * 3) % 296;
        in.buttons = 3;
        simTick(in);
        if (simGameEnded()) simStartGame(2, 99);
        ++t;
    }
}
BENCHMARK(BM_LogicTick);
