// scenes.cpp: writes the scenes of the differential test to standard output,
// one a line, for the comparison of the Windows build's answers with
// Linux's (test_unit.py).
//
// The scenes are the differential test's own: its generator and its two
// runs, from tests/differential/scenes.h. A line holds the fifteen
// coordinates of A, B, C, Q and R in tenths (the point n / 10), then how the
// scene was made.
#include "../differential/scenes.h"

#include <cstdio>

int main() {
    for (const SceneRun& run : {Within20, Within1000}) {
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
