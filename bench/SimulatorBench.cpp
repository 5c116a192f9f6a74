#include <benchmark/benchmark.h>

#include "simulator/Simulator.h"

// One frame of every home page: the budget is a 60 Hz tick (16.7 ms); a frame should cost microseconds.
static void BM_RenderPage(benchmark::State& state) {
    Simulator sim;
    sim.goToPage(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        sim.render();
        benchmark::DoNotOptimize(sim.buffer());
    }
    state.SetLabel(sim.pageName(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_RenderPage)->DenseRange(0, 12);

static void BM_RenderLockScreen(benchmark::State& state) {
    Simulator sim;
    for (int i = 0; i < 3; ++i) {
        sim.key(27);
        sim.advance(40);
    }
    sim.advance(2000);
    if (!sim.locked()) state.SkipWithError("the keys did not lock");
    for (auto _ : state) {
        sim.render();
        benchmark::DoNotOptimize(sim.buffer());
    }
}
BENCHMARK(BM_RenderLockScreen);

static void BM_RenderSplash(benchmark::State& state) {
    Simulator sim;
    sim.resetPreservingSettings();
    sim.advance(900);
    if (!sim.booting()) state.SkipWithError("the splash is no longer showing");
    for (auto _ : state) {
        sim.render();
        benchmark::DoNotOptimize(sim.buffer());
    }
}
BENCHMARK(BM_RenderSplash);

// The window's tick at 60 Hz hands about 16 ms to every advance.
static void BM_Advance16(benchmark::State& state) {
    Simulator sim;
    for (auto _ : state) {
        sim.advance(16);
    }
}
BENCHMARK(BM_Advance16);
