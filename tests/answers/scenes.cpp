// scenes.cpp: writes the scenes of the differential test to standard output,
// one a line, for the comparisons of the browser build's and the Windows
// build's answers with the desktop's (answers.cpp).
//
// The scenes are the differential test's own: its generator and its runs,
// from tests/differential/scenes.h. A line holds the fifteen coordinates n of
// A, B, C, Q and R and the denominator den (the point n / den), then how the
// scene was made.
#include "../differential/scenes.h"

#include <cstdio>

int main() {
    for (const SceneRun& run : SceneRuns) {
        SceneMaker maker(run.den, run.limit, run.seed);
        for (long i = 0; i < run.scenes; i++) {
            const GridScene g = maker.Next();
            for (const Grid& p : {g.a, g.b, g.c, g.q, g.r})
                std::printf("%lld %lld %lld ", p[0], p[1], p[2]);
            std::printf("%lld %s\n", g.den, g.kind.c_str());
        }
    }
    return 0;
}
