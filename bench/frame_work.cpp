// frame_work.cpp: what one frame costs apart from drawing, in nanoseconds.
//
// Google Benchmark cases for the work the frame loop does on the processor:
//   Kolvanta/default     the intersection on the default scene (no common point)
//   Kolvanta/piercing    the segment (0,0,-1)-(0,0,1) through the triangle
//   RefreshSystem        the display copies and the two markers
//   DemoStep             one step of the demonstration, averaged over the
//                        whole run (it starts again when it ends)
//   Frame/...            one frame's work without drawing, as main does it:
//                        the intersection, its report, RefreshSystem and,
//                        with demo:1, a demonstration step (demo:0 is an idle
//                        frame). The report goes to /dev/null, fully buffered
//                        (as when stdout is a file or a pipe) or, with
//                        line_buffered:1, one write per frame (as on a
//                        terminal).
// The scene globals come from Kolvanta.cpp, linked with its main renamed.
#include "seminarski.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// The default scene and angles, as the demonstration's first step sets them.
void DefaultScene() {
    DemoOn = 1;
    DemoStep = 0;
    DemoCount = 0;
    Demo();
    DemoOn = 0;
    DemoStep = 0;
    DemoCount = 0;
}

void BM_Kolvanta(benchmark::State& state, Point q, Point r) {
    DefaultScene();
    Point t1, t2;
    for (auto _ : state) {
        int result = Kolvanta(A, B, C, q, r, &t1, &t2);
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(t1);
        benchmark::DoNotOptimize(t2);
    }
}
BENCHMARK_CAPTURE(BM_Kolvanta, default, Point(5, -6, 0), Point(-5, -6, 0));
BENCHMARK_CAPTURE(BM_Kolvanta, piercing, Point(0, 0, -1), Point(0, 0, 1));

void BM_RefreshSystem(benchmark::State& state) {
    DefaultScene();
    xangle = 30;
    yangle = 40;
    for (auto _ : state) {
        RefreshSystem();
        benchmark::ClobberMemory();
    }
    DefaultScene();
}
BENCHMARK(BM_RefreshSystem);

// Starts the demonstration again once it has ended, as a second B would.
void NextDemoStep() {
    if (DemoStep >= 7) {
        DemoStep = 0;
        DemoCount = 0;
    }
    Demo();
}

void BM_DemoStep(benchmark::State& state) {
    DefaultScene();
    DemoOn = 1;
    for (auto _ : state) {
        NextDemoStep();
        benchmark::ClobberMemory();
    }
    DefaultScene();
}
BENCHMARK(BM_DemoStep);

// Stages 3, 5 and 7 of a frame, with the report printed by main's own
// PrintReport.
void BM_Frame(benchmark::State& state) {
    std::FILE* out = std::fopen("/dev/null", "w");
    if (out == nullptr) {
        state.SkipWithError("cannot open /dev/null");
        return;
    }
    const bool demo = state.range(0) != 0;
    if (state.range(1) != 0)
        std::setvbuf(out, nullptr, _IOLBF, BUFSIZ);
    DefaultScene();
    DemoOn = demo ? 1 : 0;
    for (auto _ : state) {
        StatusPreseka = Kolvanta(A, B, C, Q, R, &T1, &T2);
        PrintReport(out);
        RefreshSystem();
        if (demo)
            NextDemoStep();
        benchmark::ClobberMemory();
    }
    std::fclose(out);
    DefaultScene();
}
BENCHMARK(BM_Frame)->ArgNames({"demo", "line_buffered"})->Args({1, 0})->Args({1, 1})->Args({0, 0});

} // namespace

BENCHMARK_MAIN();
