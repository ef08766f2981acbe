// Kolvanta against an exact oracle.
//
// Scenes are made on grids of decimals from integer coordinates n (the point
// n / den, with den 10, 600, 100, 1000, ..., 1000000; see scenes.h). CGAL
// computes the true intersection of the segment with the closed triangle from
// the exact rationals n / den; Kolvanta gets the doubles nearest to them, as a
// link or a typed number gives them. The result code must agree in every scene
// and the points within 1e-6 times the scene's size (the two ends of a piece in
// either order; which end is T1 is checked by the unit tests). No scene is
// excused: each grid is checked within +-1000, which a link reaches.
//
// The scenes come from SceneMaker (scenes.h), which builds hard ones on
// purpose: points exactly in a triangle's plane, on its edges and at its
// vertices, segments that graze the plane or pass a sliver's sharp vertex.
// The scenes the oracle refuses are checked on their own: a degenerate triangle
// gives 0 and writes nothing; a segment of zero length is a point, 1 with
// T1 = Q when Q is in the closed triangle, else 0.
//
// A failing scene is printed with its integer coordinates so it can be rerun.
#include "scenes.h"
#include "seminarski.h"

#include <CGAL/Cartesian.h>
#include <CGAL/Gmpq.h>
#include <CGAL/intersections.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>

// How GoogleTest names a run in its messages.
void PrintTo(const SceneRun& run, std::ostream* os) { *os << run.name; }

namespace {

using Kernel = CGAL::Cartesian<CGAL::Gmpq>;
using ExactPoint = Kernel::Point_3;
using ExactSegment = Kernel::Segment_3;
using ExactTriangle = Kernel::Triangle_3;

std::string Describe(const GridScene& s) {
    std::ostringstream os;
    auto put = [&](const char* name, Grid p) {
        os << name << "=(" << p[0] << ", " << p[1] << ", " << p[2] << ") ";
    };
    os << "[" << s.kind << "] n / " << s.den << ": ";
    put("A", s.a);
    put("B", s.b);
    put("C", s.c);
    put("Q", s.q);
    put("R", s.r);
    return os.str();
}

// The double nearest to n / den, as reading the decimal gives it.
Point AsDouble(Grid p, long long den) {
    const double d = static_cast<double>(den);
    return Point(p[0] / d, p[1] / d, p[2] / d);
}
// The exact rational n / den, built from the integers, never from a double.
ExactPoint AsExact(Grid p, long long den) {
    auto exact = [den](long long n) {
        return CGAL::Gmpq(CGAL::Gmpz(static_cast<long>(n)), CGAL::Gmpz(static_cast<long>(den)));
    };
    return ExactPoint(exact(p[0]), exact(p[1]), exact(p[2]));
}
Point ToDouble(const ExactPoint& p) {
    return Point(CGAL::to_double(p.x()), CGAL::to_double(p.y()), CGAL::to_double(p.z()));
}

bool Near(Point a, Point b, double tol) {
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol &&
           std::fabs(a.z - b.z) <= tol;
}
bool Identical(Point a, Point b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

std::string Show(Point p) {
    std::ostringstream os;
    os.precision(17);
    os << "(" << p.x << ", " << p.y << ", " << p.z << ")";
    return os.str();
}

const Point Marker1(111.25, -222.5, 333.75);
const Point Marker2(-444.25, 555.5, -666.75);

// The oracle's answer for a scene it accepts.
struct Truth {
    int result = 0;
    Point p1, p2;
};

Truth Oracle(const ExactTriangle& t, const ExactSegment& s) {
    Truth truth;
    const auto hit = CGAL::intersection(s, t);
    if (!hit)
        return truth;
    if (const ExactPoint* p = boost::get<ExactPoint>(&*hit)) {
        truth.result = 1;
        truth.p1 = ToDouble(*p);
    } else {
        const ExactSegment& piece = boost::get<ExactSegment>(*hit);
        truth.result = 2;
        truth.p1 = ToDouble(piece.source());
        truth.p2 = ToDouble(piece.target());
    }
    return truth;
}

// Compares Kolvanta with the oracle on one scene; returns an empty string when
// they agree, else what went wrong.
std::string Compare(const GridScene& g, long (*results)[3]) {
    const Point a = AsDouble(g.a, g.den), b = AsDouble(g.b, g.den), c = AsDouble(g.c, g.den);
    const Point q = AsDouble(g.q, g.den), r = AsDouble(g.r, g.den);
    double size = 1;
    for (const Grid& p : {g.a, g.b, g.c, g.q, g.r})
        for (long long x : p)
            size = std::max(size, std::fabs(static_cast<double>(x) / g.den));
    const double tol = 1e-6 * size;

    Point t1 = Marker1, t2 = Marker2;
    const int result = Kolvanta(a, b, c, q, r, &t1, &t2);
    if (result >= 0 && result <= 2)
        (*results)[result]++;
    std::ostringstream why;
    const ExactTriangle triangle(AsExact(g.a, g.den), AsExact(g.b, g.den), AsExact(g.c, g.den));
    if (triangle.is_degenerate()) {
        if (result != 0 || !Identical(t1, Marker1) || !Identical(t2, Marker2))
            why << "degenerate triangle: result " << result << ", T1 " << Show(t1) << ", T2 "
                << Show(t2);
        return why.str();
    }
    const ExactSegment segment(AsExact(g.q, g.den), AsExact(g.r, g.den));
    if (segment.is_degenerate()) {
        const bool in = triangle.has_on(AsExact(g.q, g.den));
        if (result != (in ? 1 : 0) || (in && !Near(t1, q, tol)))
            why << "zero-length segment " << (in ? "in" : "outside") << " the triangle: result "
                << result << ", T1 " << Show(t1);
        return why.str();
    }
    const Truth truth = Oracle(triangle, segment);
    bool same = result == truth.result;
    if (same && result == 1)
        same = Near(t1, truth.p1, tol);
    if (same && result == 2)
        same = (Near(t1, truth.p1, tol) && Near(t2, truth.p2, tol)) ||
               (Near(t1, truth.p2, tol) && Near(t2, truth.p1, tol));
    if (!same) {
        why << "Kolvanta " << result;
        if (result >= 1)
            why << " " << Show(t1);
        if (result == 2)
            why << " " << Show(t2);
        why << "; exact " << truth.result;
        if (truth.result >= 1)
            why << " " << Show(truth.p1);
        if (truth.result == 2)
            why << " " << Show(truth.p2);
    }
    return why.str();
}

struct Tally {
    long scenes = 0, failures = 0;
    long results[3] = {0, 0, 0};             // Kolvanta's result codes over all scenes
    std::map<std::string, long> kinds;       // scenes by the way they were made
    std::map<std::string, long> failedKinds; // failures, by the same
};

// Runs the scenes; every disagreement is a test failure.
Tally RunScenes(const SceneRun& run) {
    SceneMaker maker(run.den, run.limit, run.seed);
    Tally tally;
    for (long i = 0; i < run.scenes; i++) {
        const GridScene g = maker.Next();
        tally.scenes++;
        tally.kinds[g.kind.substr(0, g.kind.find('/'))]++;
        const std::string why = Compare(g, &tally.results);
        if (!why.empty()) {
            tally.failures++;
            tally.failedKinds[g.kind]++;
            if (tally.failures <= 20)
                ADD_FAILURE() << "scene " << i << " " << Describe(g) << "\n  " << why;
        }
    }
    return tally;
}

void Summarise(const SceneRun& run, const Tally& t) {
    std::cout << run.name << ": " << t.scenes << " scenes (results 0/1/2: " << t.results[0] << "/"
              << t.results[1] << "/" << t.results[2] << "), " << t.failures << " disagreements\n";
    for (const auto& [kind, n] : t.kinds)
        std::cout << "  " << kind << ": " << n << "\n";
    for (const auto& [kind, n] : t.failedKinds)
        std::cout << "  failed " << kind << ": " << n << "\n";
}

// Every scene of every grid, within +-1000, answered right; and every kind of
// answer given.
class Differential : public testing::TestWithParam<SceneRun> {};

TEST_P(Differential, EveryAnswerRight) {
    const Tally t = RunScenes(GetParam());
    Summarise(GetParam(), t);
    EXPECT_EQ(t.failures, 0);
    for (long n : t.results)
        EXPECT_GT(n, 0);
}

INSTANTIATE_TEST_SUITE_P(Grids, Differential, testing::ValuesIn(SceneRuns),
                         [](const testing::TestParamInfo<SceneRun>& info) {
                             return std::string(info.param.name);
                         });

// Scenes that were once answered wrongly. Within +-20 on the tenths: a segment
// glancing off the plane through a vertex or a point of an edge was taken to
// cross it outside (0 instead of 1): the crossing point computed from its
// rounded ends lay far from where it belongs. A segment in the plane of a
// sliver, passing its sharp vertex at a real distance, was taken to touch it
// (1 instead of 2, or instead of 0): the piece it cuts off, or the gap by
// which it misses, is shorter than rounding can show. In hundred-thousandths:
// a segment from a vertex of a sliver whose height is 2e-6 of its longest
// edge, once taken for a line (0 instead of the vertex).
TEST(DifferentialOnce, ScenesOnceAnsweredWrongly) {
    const GridScene scenes[] = {
        {{61, 106, 150},
         {-143, 65, -197},
         {189, -95, -148},
         {-76, 173, 132},
         {198, 39, 168},
         10,
         "glancing through vertex A"},
        {{111, 63, -156},
         {-164, 117, 74},
         {172, -118, -148},
         {110, 57, -153},
         {-102, -58, 79},
         10,
         "glancing through the middle of BC"},
        {{126, -34, 145},
         {71, 85, -4},
         {-112, -132, -56},
         {-150, -87, -132},
         {-74, -177, 20},
         10,
         "glancing through an edge"},
        {{107, -164, 90},
         {5, 6, -129},
         {-160, -195, 130},
         {-77, 13, -138},
         {87, -1, -120},
         10,
         "glancing through an edge"},
        {{122, -119, -183},
         {-165, -125, -183},
         {-69, -123, -183},
         {151, -166, -183},
         {-73, 197, -183},
         10,
         "cutting the sharp corner of a sliver"},
        {{70, 171, -121},
         {69, -172, -121},
         {69, -171, -121},
         {149, 173, -121},
         {-87, 167, -121},
         10,
         "cutting the sharp corner of a sliver"},
        {{112, -173, -59},
         {111, 73, -59},
         {111, 72, -59},
         {131, -194, -59},
         {-164, 132, -59},
         10,
         "missing the sharp corner of a sliver"},
        {{38, 3, 186},
         {-66, -199, 186},
         {-31, -131, 186},
         {186, -112, 186},
         {-119, 125, 186},
         10,
         "missing the sharp corner of a sliver"},
        {{-294549, -1923219, -1787303},
         {1128137, 1223709, 1114104},
         {1412674, 1853094, 1694385},
         {1128137, 1223709, 1114104},
         {-1497999, 581220, 490410},
         100000,
         "from vertex B of a sliver"},
    };
    for (const GridScene& g : scenes) {
        long results[3] = {0, 0, 0};
        EXPECT_EQ(Compare(g, &results), "") << Describe(g);
    }
}

} // namespace
