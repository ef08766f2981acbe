// Kolvanta against an exact oracle.
//
// Scenes are made on the 0.1 grid from integer coordinates n (the point n / 10).
// CGAL computes the true intersection of the segment with the closed triangle
// from the exact rationals n / 10; Kolvanta gets the same coordinates as the
// doubles n / 10.0, as the keys would leave them. The result code must agree in
// every scene and the points within 1e-6 times the scene's size (the two ends
// of a piece in either order; which end is T1 is checked by the unit tests).
//
// The scenes come from SceneMaker (scenes.h), which builds hard ones on
// purpose: points exactly in a triangle's plane, on its edges and at its
// vertices, segments that graze the plane or pass a sliver's sharp vertex.
// The scenes the oracle refuses are checked on their own: a degenerate triangle
// gives 0 and writes nothing; a segment of zero length is a point, 1 with
// T1 = Q when Q is in the closed triangle, else 0.
//
// Within +-20 every answer must be right. Within +-1000 the grid holds real
// distances below Kolvanta's noise threshold; each scene's closeness to the
// thresholds is computed exactly, and only the scenes within their reach
// must be answered right (see Closeness).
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
    os << "[" << s.kind << "] tenths: ";
    put("A", s.a);
    put("B", s.b);
    put("C", s.c);
    put("Q", s.q);
    put("R", s.r);
    return os.str();
}

Point AsDouble(Grid p) { return Point(p[0] / 10.0, p[1] / 10.0, p[2] / 10.0); }
ExactPoint AsExact(Grid p) {
    return ExactPoint(CGAL::Gmpq(p[0], 10), CGAL::Gmpq(p[1], 10), CGAL::Gmpq(p[2], 10));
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
    const Point a = AsDouble(g.a), b = AsDouble(g.b), c = AsDouble(g.c);
    const Point q = AsDouble(g.q), r = AsDouble(g.r);
    double size = 1;
    for (const Grid& p : {g.a, g.b, g.c, g.q, g.r})
        for (long long x : p)
            size = std::max(size, std::fabs(x / 10.0));
    const double tol = 1e-6 * size;

    Point t1 = Marker1, t2 = Marker2;
    const int result = Kolvanta(a, b, c, q, r, &t1, &t2);
    if (result >= 0 && result <= 2)
        (*results)[result]++;
    std::ostringstream why;
    const ExactTriangle triangle(AsExact(g.a), AsExact(g.b), AsExact(g.c));
    if (triangle.is_degenerate()) {
        if (result != 0 || !Identical(t1, Marker1) || !Identical(t2, Marker2))
            why << "degenerate triangle: result " << result << ", T1 " << Show(t1) << ", T2 "
                << Show(t2);
        return why.str();
    }
    const ExactSegment segment(AsExact(g.q), AsExact(g.r));
    if (segment.is_degenerate()) {
        const bool in = triangle.has_on(AsExact(g.q));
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

// How close a scene comes to Kolvanta's noise thresholds: the smallest ratio,
// over the nonzero quantities it compares with a threshold, of the true value
// to that threshold (computed exactly from the integers). Where a quantity is
// real but not above its threshold, the doubles cannot tell it from rounding
// noise, and the scene is beyond what the thresholds can decide.
//   - the distance of Q or R from the triangle's plane, against
//     eps = 1e-9 max(1, max |coordinate|);
//   - for a segment crossing the plane, the signed volume that Q R spans with
//     each edge P1 P2, against eps |R - Q| |P2 - P1|;
//   - the height of the triangle, against eps.
// Distances within the plane between points and lines of the grid are never
// close: they are at least 0.01 / 2828 = 3.5e-6 within +-1000, and 3.5 eps.
struct Margin {
    double ratio = INFINITY;
    std::string what;
};

Margin Closeness(const GridScene& g) {
    double size = 1;
    for (const Grid& p : {g.a, g.b, g.c, g.q, g.r})
        for (long long x : p)
            size = std::max(size, std::fabs(x / 10.0));
    const long double eps = 1e-9L * size;
    const Grid ab = Add(g.b, Scale(-1, g.a)), ac = Add(g.c, Scale(-1, g.a));
    const Grid n = Cross(ab, ac);
    if (IsZero(n))
        return {};
    auto length = [](Grid v) { return std::sqrt(static_cast<long double>(Dot(v, v))) / 10; };
    const long double area2 = std::sqrt(static_cast<long double>(Dot(n, n))) / 100; // |N|
    Margin m;
    auto consider = [&](long double value, long double threshold, const char* what) {
        const double ratio = static_cast<double>(value / threshold);
        if (value != 0 && ratio < m.ratio)
            m = {ratio, what};
    };
    const Grid bc = Add(g.c, Scale(-1, g.b));
    consider(area2 / std::max({length(ab), length(ac), length(bc)}), eps, "height of the triangle");
    const long long sq = Dot(Add(g.q, Scale(-1, g.a)), n), sr = Dot(Add(g.r, Scale(-1, g.a)), n);
    consider(std::fabs(static_cast<long double>(sq)) / 1000 / area2, eps, "Q from the plane");
    consider(std::fabs(static_cast<long double>(sr)) / 1000 / area2, eps, "R from the plane");
    if ((sq > 0 && sr < 0) || (sq < 0 && sr > 0)) {
        const Grid qr = Add(g.r, Scale(-1, g.q));
        const Grid* edges[3][2] = {{&g.a, &g.b}, {&g.b, &g.c}, {&g.c, &g.a}};
        for (const auto& e : edges) {
            const long long w =
                Dot(qr, Cross(Add(*e[0], Scale(-1, g.q)), Add(*e[1], Scale(-1, g.q))));
            consider(std::fabs(static_cast<long double>(w)) / 1000,
                     eps * length(qr) * length(Add(*e[1], Scale(-1, *e[0]))),
                     "volume of the segment with an edge");
        }
    }
    return m;
}

// Scenes whose margin is at most this are beyond the thresholds' reach.
constexpr double Reach = 2;

struct Tally {
    long scenes = 0, failures = 0;
    long results[3] = {0, 0, 0};             // Kolvanta's result codes over all scenes
    long beyond = 0, beyondFailures = 0;     // scenes beyond the thresholds' reach
    Margin closest;                          // the scene closest to a threshold
    std::map<std::string, long> kinds;       // scenes by the way they were made
    std::map<std::string, long> failedKinds; // failures within reach, by the same
    std::map<std::string, long> beyondWhy;   // scenes beyond reach, by quantity
};

// Runs the scenes; a disagreement in a scene within the thresholds' reach is
// a test failure, one beyond it is only counted.
Tally RunScenes(const SceneRun& run) {
    SceneMaker maker(run.limit, run.seed);
    Tally tally;
    for (long i = 0; i < run.scenes; i++) {
        const GridScene g = maker.Next();
        tally.scenes++;
        tally.kinds[g.kind.substr(0, g.kind.find('/'))]++;
        const Margin margin = Closeness(g);
        if (margin.ratio < tally.closest.ratio)
            tally.closest = margin;
        const bool beyond = margin.ratio <= Reach;
        const std::string why = Compare(g, &tally.results);
        if (beyond) {
            tally.beyond++;
            tally.beyondWhy[margin.what]++;
            tally.beyondFailures += why.empty() ? 0 : 1;
        } else if (!why.empty()) {
            tally.failures++;
            tally.failedKinds[g.kind]++;
            if (tally.failures <= 20)
                ADD_FAILURE() << "scene " << i << " " << Describe(g) << "\n  " << why;
        }
    }
    return tally;
}

void Summarise(const Tally& t) {
    std::cout << t.scenes << " scenes (results 0/1/2: " << t.results[0] << "/" << t.results[1]
              << "/" << t.results[2] << "), " << t.failures << " disagreements\n";
    for (const auto& [kind, n] : t.kinds)
        std::cout << "  " << kind << ": " << n << "\n";
    for (const auto& [kind, n] : t.failedKinds)
        std::cout << "  failed " << kind << ": " << n << "\n";
    std::cout << "closest to a threshold: " << t.closest.what << " at " << t.closest.ratio
              << " times it\n";
    std::cout << t.beyond << " scenes beyond the thresholds' reach, " << t.beyondFailures
              << " of them answered wrongly\n";
    for (const auto& [what, n] : t.beyondWhy)
        std::cout << "  " << what << ": " << n << "\n";
}

// Within +-20 every scene is within reach, and every answer is right.
TEST(Differential, GridWithin20) {
    const Tally t = RunScenes(Within20);
    Summarise(t);
    EXPECT_EQ(t.failures, 0);
    EXPECT_EQ(t.beyond, 0);
    EXPECT_GT(t.closest.ratio, Reach);
}

// Scenes within +-20 that were once answered wrongly. A segment glancing off
// the plane through a vertex or a point of an edge was taken to cross it
// outside (0 instead of 1): the crossing point computed from its rounded ends
// lay far more than eps from where it belongs. A segment in the plane of a
// sliver, passing its sharp vertex at a real distance, was taken to touch it
// (1 instead of 2, or instead of 0): the piece it cuts off, or the gap by
// which it misses, is shorter than eps.
TEST(Differential, ScenesOnceAnsweredWrongly) {
    const GridScene scenes[] = {
        {{61, 106, 150},
         {-143, 65, -197},
         {189, -95, -148},
         {-76, 173, 132},
         {198, 39, 168},
         "glancing through vertex A"},
        {{111, 63, -156},
         {-164, 117, 74},
         {172, -118, -148},
         {110, 57, -153},
         {-102, -58, 79},
         "glancing through the middle of BC"},
        {{126, -34, 145},
         {71, 85, -4},
         {-112, -132, -56},
         {-150, -87, -132},
         {-74, -177, 20},
         "glancing through an edge"},
        {{107, -164, 90},
         {5, 6, -129},
         {-160, -195, 130},
         {-77, 13, -138},
         {87, -1, -120},
         "glancing through an edge"},
        {{122, -119, -183},
         {-165, -125, -183},
         {-69, -123, -183},
         {151, -166, -183},
         {-73, 197, -183},
         "cutting the sharp corner of a sliver"},
        {{70, 171, -121},
         {69, -172, -121},
         {69, -171, -121},
         {149, 173, -121},
         {-87, 167, -121},
         "cutting the sharp corner of a sliver"},
        {{112, -173, -59},
         {111, 73, -59},
         {111, 72, -59},
         {131, -194, -59},
         {-164, 132, -59},
         "missing the sharp corner of a sliver"},
        {{38, 3, 186},
         {-66, -199, 186},
         {-31, -131, 186},
         {186, -112, 186},
         {-119, 125, 186},
         "missing the sharp corner of a sliver"},
    };
    for (const GridScene& g : scenes) {
        long results[3] = {0, 0, 0};
        EXPECT_EQ(Compare(g, &results), "") << Describe(g);
        EXPECT_GT(Closeness(g).ratio, Reach) << Describe(g);
    }
}

// Within +-1000 a point can be really off the plane of three others by less
// than eps (down to about 8e-11 against eps = 1e-6), and a real volume can
// stay under its threshold; such scenes are counted, and every other one
// must be answered right.
TEST(Differential, GridWithin1000) {
    const Tally t = RunScenes(Within1000);
    Summarise(t);
    EXPECT_EQ(t.failures, 0);
}

} // namespace
