// answers.cpp: Kolvanta's answer to each scene read from standard input,
// written to standard output; built for the desktop, for WebAssembly and for
// Windows, so that the browser's and Windows' tests (tests/web/test_answers.py,
// tests/windows/test_unit.py) can compare their outputs with the desktop's
// byte for byte (Windows' C run time ends each line with CR LF).
//
// A scene line holds the fifteen coordinates n of A, B, C, Q and R and the
// denominator den, the point being n / den (scenes.cpp writes them; anything
// after them is ignored). An answer line holds the result code, then T1 and T2 (started at marker values, so that
// what the intersection leaves unwritten shows too) twice: as the bits of
// each double in hexadecimal, and as the report prints them ("%f").
#include "seminarski.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

std::uint64_t Bits(double x) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

void Put(const Point& p) {
    for (double c : {p.x, p.y, p.z})
        std::printf(" %016" PRIx64, Bits(c));
    std::printf(" (%f, %f, %f)", p.x, p.y, p.z);
}

} // namespace

int main() {
    char line[512];
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        long long n[16];
        int used = 0, at = 0;
        for (long long& x : n) {
            if (std::sscanf(line + at, "%lld%n", &x, &used) != 1)
                return 2;
            at += used;
        }
        Point p[5];
        for (int i = 0; i < 5; i++)
            p[i] = Point(n[3 * i] / static_cast<double>(n[15]),
                         n[3 * i + 1] / static_cast<double>(n[15]),
                         n[3 * i + 2] / static_cast<double>(n[15]));
        Point t1(111.25, -222.5, 333.75), t2(-444.25, 555.5, -666.75);
        const int result = Kolvanta(p[0], p[1], p[2], p[3], p[4], &t1, &t2);
        std::printf("%d", result);
        Put(t1);
        Put(t2);
        std::printf("\n");
    }
    return 0;
}
