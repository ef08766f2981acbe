// frame_work.cpp: one frame's own work, built for the desktop and for
// WebAssembly (bench/web_bench.py builds and runs both), in nanoseconds.
//
//   work   what main does besides drawing in a frame of the demonstration:
//          the intersection, its report (to /dev/null, fully buffered),
//          RefreshSystem and a Demo step; the demonstration starts again
//          when it has run through, so the figure is its mean
//   draw   (WebAssembly only) the frame's drawing as main does it, through
//          the GL 1 layer into a backend that drops the batches: the
//          transform, the primitives turned into triangles and lines, the
//          batching, without WebGL
// Each case runs for about a second, five times; the least time per frame is
// printed as "case nanoseconds", one a line, on standard output.
// The scene globals come from Kolvanta.cpp, linked with its main renamed.
#include "seminarski.h"

#include <chrono>
#include <cstdio>

#ifdef __EMSCRIPTEN__
#include "gl1_web.h"
#endif

namespace {

FILE* sink = nullptr; // /dev/null, for the report

void Restart() {
    DemoOn = 1;
    DemoStep = 0;
    DemoCount = 0;
}

void Work() {
    StatusPreseka = Kolvanta(A, B, C, Q, R, &T1, &T2);
    PrintReport(sink);
    RefreshSystem();
    Demo();
    if (DemoStep >= 7)
        Restart();
}

#ifdef __EMSCRIPTEN__
void Drop(bool, const gl1web::Vertex*, int) {}
void DropColour(float, float, float, float) {}
void DropClear(unsigned) {}
void DropCapability(unsigned, bool) {}
void DropBlend(unsigned, unsigned) {}
void DropViewport(int, int, int, int) {}
const gl1web::Backend dropping = {Drop,           DropColour, DropClear,
                                  DropCapability, DropBlend,  DropViewport};

// The drawing of main's frame, in its order.
void Draw() {
    SetupView();
    DrawScene();
    DrawCursor();
    DrawMenu1();
    DrawMenu2();
    gl1web::Flush();
}
#endif

double NanosecondsPerFrame(void (*frame)()) {
    using Clock = std::chrono::steady_clock;
    double best = 1e30;
    for (int round = 0; round < 5; ++round) {
        long frames = 0;
        const Clock::time_point start = Clock::now();
        Clock::duration spent{};
        while (spent < std::chrono::seconds(1)) {
            for (int i = 0; i < 1000; ++i)
                frame();
            frames += 1000;
            spent = Clock::now() - start;
        }
        const double ns = std::chrono::duration<double, std::nano>(spent).count() / frames;
        best = ns < best ? ns : best;
    }
    return best;
}

} // namespace

int main() {
    sink = std::fopen("/dev/null", "w");
    if (sink == nullptr)
        return 1;
    SetupLinks();
    Restart();
    std::printf("work %.1f\n", NanosecondsPerFrame(Work));
#ifdef __EMSCRIPTEN__
    gl1web::SetBackend(&dropping);
    std::printf("draw %.1f\n", NanosecondsPerFrame(Draw));
#endif
    return 0;
}
