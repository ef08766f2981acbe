// geometry.cpp: what one call of the intersection Kolvanta costs, in
// nanoseconds, on random scenes and on near-degenerate ones.
//
// Google Benchmark cases; each runs through 4096 scenes made beforehand, one
// call per iteration:
//   Kolvanta/random/tenths     A, B, C, Q, R anywhere within +-20 on the
//                              keys' tenths
//   Kolvanta/random/millionths anywhere within +-1000, six decimal places,
//                              as a link or a typed number gives them
//   Kolvanta/hard/tenths       the differential test's scenes within +-20:
//                              ends on the plane, segments in it, through a
//                              vertex, grazing the plane, slivers
//   Kolvanta/hard/millionths   the same kinds within +-1000 in millionths
// The hard scenes are where the floating-point filter cannot decide and the
// exact integers take over.
#include "../tests/differential/scenes.h"
#include "seminarski.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

struct Scene {
    Point p[5];
};

std::vector<Scene> RandomScenes(long long den, long long limit) {
    std::mt19937_64 rng(20261216);
    std::uniform_int_distribution<long long> pick(-limit, limit);
    std::vector<Scene> scenes(4096);
    for (Scene& s : scenes)
        for (Point& p : s.p)
            p = Point(pick(rng) / double(den), pick(rng) / double(den), pick(rng) / double(den));
    return scenes;
}

std::vector<Scene> HardScenes(long long den, long long limit) {
    SceneMaker maker(den, limit, 20261216);
    std::vector<Scene> scenes(4096);
    for (Scene& s : scenes) {
        const GridScene g = maker.Next();
        const Grid* points[5] = {&g.a, &g.b, &g.c, &g.q, &g.r};
        for (int i = 0; i < 5; i++)
            s.p[i] = Point((*points[i])[0] / double(den), (*points[i])[1] / double(den),
                           (*points[i])[2] / double(den));
    }
    return scenes;
}

void Run(benchmark::State& state, const std::vector<Scene>& scenes) {
    Point t1, t2;
    std::size_t i = 0;
    for (auto _ : state) {
        const Scene& s = scenes[i++ & 4095];
        benchmark::DoNotOptimize(Kolvanta(s.p[0], s.p[1], s.p[2], s.p[3], s.p[4], &t1, &t2));
    }
}

void RandomTenths(benchmark::State& state) {
    static const std::vector<Scene> scenes = RandomScenes(10, 200);
    Run(state, scenes);
}
void RandomMillionths(benchmark::State& state) {
    static const std::vector<Scene> scenes = RandomScenes(1000000, 1000000000);
    Run(state, scenes);
}
void HardTenths(benchmark::State& state) {
    static const std::vector<Scene> scenes = HardScenes(10, 200);
    Run(state, scenes);
}
void HardMillionths(benchmark::State& state) {
    static const std::vector<Scene> scenes = HardScenes(1000000, 1000000000);
    Run(state, scenes);
}

BENCHMARK(RandomTenths)->Name("Kolvanta/random/tenths");
BENCHMARK(RandomMillionths)->Name("Kolvanta/random/millionths");
BENCHMARK(HardTenths)->Name("Kolvanta/hard/tenths");
BENCHMARK(HardMillionths)->Name("Kolvanta/hard/millionths");

} // namespace

BENCHMARK_MAIN();
