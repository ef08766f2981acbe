// scenes.cpp: writes the scenes of the differential test to standard output,
// one a line, for the comparison of the browser build's answers with the
// desktop's (test_answers.py).
//
// The scenes are made by the differential test's own generator, with its
// seeds, so this file takes that test's source in whole; its tests are
// registered but never run here. A line holds the fifteen coordinates of
// A, B, C, Q and R in tenths (the point n / 10), then how the scene was made.
#include "../differential/differential_test.cpp"

#include <cstdio>

int main() {
    struct Run {
        long long limit; // coordinates within +-limit tenths
        long scenes;
        std::uint64_t seed;
    };
    const Run runs[] = {{200, 100000, 20240611}, {10000, 40000, 20240612}};
    for (const Run& run : runs) {
        SceneMaker maker(run.limit, run.seed);
        for (long i = 0; i < run.scenes; i++) {
            const GridScene g = maker.Next();
            for (const Grid& p : {g.a, g.b, g.c, g.q, g.r})
                std::printf("%lld %lld %lld ", p[0], p[1], p[2]);
            std::printf("%s\n", g.kind.c_str());
        }
    }
    return 0;
}
