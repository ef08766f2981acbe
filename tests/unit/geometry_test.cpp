// Geometry: the vector algebra, the planar predicates and the segment-triangle
// intersection Kolvanta.
//
// The vector algebra and the predicates are checked on exact values, down to
// negative zeros and the single-precision multiplier. Kolvanta is checked on a
// table of scenes with marker values in T1 and T2, so that what it writes and
// what it leaves alone are both seen. Every scene of the table is also run
// with its axes renamed in all six ways: the answer is a fact of geometry and
// must not depend on which coordinate plane the triangle is closest to, nor on
// its winding. In the scene as given, with the triangle lying in the XY plane,
// the points must come out exactly as the program has always printed them;
// renamed, they may differ by single-precision rounding. Further tests cover
// degenerate triangles, segments of zero length, and points carrying the
// rounding drift of key presses on a slanted triangle.
#include "seminarski.h"

#include "point_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Found by argument-dependent lookup from GoogleTest's messages; file-local.
static std::ostream& operator<<(std::ostream& os, const Point& p) {
    return os << "(" << p.x << ", " << p.y << ", " << p.z << ")";
}

namespace {

// Bitwise equality, so that -0 and +0 differ.
void ExpectSame(Point p, double x, double y, double z) {
    ExpectPoint(p, x, y, z);
    EXPECT_EQ(std::signbit(p.x), std::signbit(x)) << "x of " << p;
    EXPECT_EQ(std::signbit(p.y), std::signbit(y)) << "y of " << p;
    EXPECT_EQ(std::signbit(p.z), std::signbit(z)) << "z of " << p;
}

bool Identical(Point a, Point b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

double MaxAbs(std::initializer_list<Point> points) {
    double m = 1;
    for (const Point& p : points)
        m = std::max({m, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
    return m;
}

bool Near(Point a, Point b, double tol) {
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol &&
           std::fabs(a.z - b.z) <= tol;
}

// Values no computation of these scenes produces.
const Point Marker1(111.25, -222.5, 333.75);
const Point Marker2(-444.25, 555.5, -666.75);

// ---------------------------------------------------------------------------
// Vector algebra

TEST(VectorAlgebra, ExactResults) {
    ExpectSame(ZbirVektora(Point(1, 2, 3), Point(-1, 0.5, 4)), 0, 2.5, 7);
    ExpectSame(MnozenjeSkalarom(Point(2, -3, 0.5), -1), -2, 3, -0.5);
    EXPECT_EQ(SkalarniProizvod(Point(1, 2, 3), Point(4, -5, 6)), 12);
    EXPECT_EQ(Norma(Point(3, 4, 0)), 5);
    EXPECT_EQ(Norma(Point(0, 0, 0)), 0);
}

TEST(VectorAlgebra, MultiplierIsSinglePrecision) {
    const double k = 0.1;
    ExpectSame(MnozenjeSkalarom(Point(1, 1, 1), k), 0.10000000149011612, 0.10000000149011612,
               0.10000000149011612);
    // The product itself is formed in double precision.
    const Point p = MnozenjeSkalarom(Point(3, 1e10, -7), 0.5);
    ExpectSame(p, 1.5, 5e9, -3.5);
    const double third = 1.0 / 3;
    EXPECT_EQ(MnozenjeSkalarom(Point(3, 0, 0), third).x, 3.0 * static_cast<float>(third));
}

TEST(VectorAlgebra, DifferenceIdiomIsExact) {
    const Point u(0.3, -7.1, 1e-3), w(0.1, 2.2, -19.9);
    ExpectSame(ZbirVektora(u, MnozenjeSkalarom(w, -1)), 0.3 - 0.1, -7.1 - 2.2, 1e-3 + 19.9);
}

TEST(VectorAlgebra, DotProductSumsFromLeftToRight) {
    // (1 + 1e16) - 1e16 is 0 in doubles; 1 + (1e16 - 1e16) would be 1.
    EXPECT_EQ(SkalarniProizvod(Point(1, 1e16, -1e16), Point(1, 1, 1)), 0);
    EXPECT_EQ(SkalarniProizvod(Point(1e16, -1e16, 1), Point(1, 1, 1)), 1);
}

TEST(VectorAlgebra, CrossProductNegatesTheMiddleComponent) {
    ExpectSame(VektorskiProizvod(Point(1, 0, 0), Point(0, 1, 0)), 0, -0.0, 1);
    ExpectSame(VektorskiProizvod(Point(0, 1, 0), Point(1, 0, 0)), 0, -0.0, -1);
    ExpectSame(VektorskiProizvod(Point(2, 3, 4), Point(5, 6, 7)), 3 * 7 - 4 * 6, -(2 * 7 - 4 * 5),
               2 * 6 - 3 * 5);
    for (const Point& v : {Point(1, 2, 3), Point(-2, 0.5, 7), Point(0.1, -0.3, 1e9)})
        ExpectSame(VektorskiProizvod(v, v), 0, -0.0, 0);
}

// ---------------------------------------------------------------------------
// Planar predicates

TEST(Orijentacija, SignOfTheTurnIgnoringZ) {
    struct Row {
        Point p1, p2, p3;
        int expected;
    };
    const Row rows[] = {
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1},    {{0, 0, 0}, {1, 0, 0}, {0, -1, 0}, -1},
        {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, 0},    {{0, 0, 5}, {1, 0, -3}, {0, 1, 9}, 1},
        {{0, 0, 5}, {1, 0, -3}, {0, -1, 9}, -1}, {{0, 0, 5}, {1, 0, -3}, {2, 0, 9}, 0},
        {{3, 3, 0}, {3, 3, 0}, {7, -1, 0}, 0}, // P1 == P2
    };
    for (const Row& r : rows)
        EXPECT_EQ(Orijentacija(r.p1, r.p2, r.p3), r.expected) << r.p1 << r.p2 << r.p3;
}

TEST(Orijentacija, SinglePrecisionStoreDecidesTheSign) {
    const Point o(0, 0, 0), x(1, 0, 0);
    // c = y exactly; 2^-150 rounds to 0 in a float, anything larger does not.
    EXPECT_EQ(Orijentacija(o, x, Point(0, 7.006492321624085e-46, 0)), 0);
    EXPECT_EQ(Orijentacija(o, x, Point(0, 1e-46, 0)), 0);
    EXPECT_EQ(Orijentacija(o, x, Point(0, 7.1e-46, 0)), 1);
    EXPECT_EQ(Orijentacija(o, x, Point(0, -7.1e-46, 0)), -1);
    // An overflow to infinity keeps its sign.
    const Point big(1e30, 0, 0);
    EXPECT_EQ(Orijentacija(o, big, Point(0, 1e30, 0)), 1);
    EXPECT_EQ(Orijentacija(o, big, Point(0, -1e30, 0)), -1);
}

TEST(Orijentacija, NoiseWithinEpsCountsAsOnTheLine) {
    const Point p1(0, 0, 0), p2(10, 0, 0);
    EXPECT_EQ(Orijentacija(p1, p2, Point(5, 1e-12, 0)), 1);
    EXPECT_EQ(Orijentacija(p1, p2, Point(5, 1e-12, 0), 1e-9), 0);
    EXPECT_EQ(Orijentacija(p1, p2, Point(5, -1e-12, 0), 1e-9), 0);
    // eps is a distance from the line, not a bound on the cross product.
    EXPECT_EQ(Orijentacija(p1, p2, Point(5, 2e-9, 0), 1e-9), 1);
    EXPECT_EQ(Orijentacija(p1, p2, Point(5, -2e-9, 0), 1e-9), -1);
}

TEST(TackaUnutarTrougla, InsideOnTheBoundaryOrOutside) {
    struct Row {
        Point x;
        int expected;
    };
    // Only a point on the boundary itself gives 1, not one on an edge's line
    // beyond the triangle.
    const Row rows[] = {
        {{0, 0, 0}, 2},    {{0, -4.9, 3}, 2},   {{-2.5, 0, 0}, 1}, {{2.5, 0, 0}, 1},
        {{0, -5, 0}, 1},   {{0, 5, 0}, 1},      {{-5, -5, 9}, 1},  {{5, -5, 0}, 1},
        {{-10, -5, 0}, 0}, {{10, -5, 0}, 0},    {{10, 0, 0}, 0},   {{-7.5, -10, 0}, 0},
        {{2.5, 10, 0}, 0}, {{0, 5.0001, 0}, 0}, {{0, -6, 0}, 0},
    };
    const Point a(0, 5, 0), b(-5, -5, 0), c(5, -5, 0);
    for (const Row& r : rows) {
        EXPECT_EQ(TackaUnutarTrougla(a, b, c, r.x), r.expected) << r.x;
        EXPECT_EQ(TackaUnutarTrougla(a, c, b, r.x), r.expected) << r.x << " other winding";
        EXPECT_EQ(TackaUnutarTrougla(b, c, a, r.x), r.expected) << r.x << " other start";
    }
}

TEST(TackaUnutarTrougla, CollinearTriangleIsTheSegmentItSpans) {
    const Point a(0, 0, 0), b(4, 2, 0), c(2, 1, 0);
    EXPECT_EQ(TackaUnutarTrougla(a, b, c, Point(1, 0.5, 0)), 1);
    EXPECT_EQ(TackaUnutarTrougla(a, b, c, Point(4, 2, 0)), 1);
    EXPECT_EQ(TackaUnutarTrougla(a, b, c, Point(6, 3, 0)), 0);
    EXPECT_EQ(TackaUnutarTrougla(a, b, c, Point(-2, -1, 0)), 0);
    EXPECT_EQ(TackaUnutarTrougla(a, b, c, Point(1, 1, 0)), 0);
}

TEST(TackaUnutarTrougla, EpsWidensTheBoundary) {
    const Point a(0, 5, 0), b(-5, -5, 0), c(5, -5, 0);
    EXPECT_EQ(TackaUnutarTrougla(a, b, c, Point(0, -5 - 1e-12, 0)), 0);
    EXPECT_EQ(TackaUnutarTrougla(a, b, c, Point(0, -5 - 1e-12, 0), 1e-9), 1);
    EXPECT_EQ(TackaUnutarTrougla(a, b, c, Point(0, -5 + 1e-12, 0), 1e-9), 1);
    EXPECT_EQ(TackaUnutarTrougla(a, b, c, Point(5 + 1e-12, -5, 0), 1e-9), 1);
    EXPECT_EQ(TackaUnutarTrougla(a, b, c, Point(5.001, -5, 0), 1e-9), 0);
}

TEST(PresekDuzDuz, CrossingsInsideBothSegments) {
    Point t = Marker1;
    EXPECT_EQ(PresekDuzDuz(Point(0, 0, 0), Point(2, 0, 4), Point(1, -1, 7), Point(1, 1, 7), &t), 1);
    ExpectSame(t, 1, 0, 2); // z from the first segment
    t = Marker1;
    EXPECT_EQ(PresekDuzDuz(Point(0, 0, 0), Point(3, 0, 3), Point(1, -1, 0), Point(1, 1, 0), &t), 1);
    ExpectSame(t, 1.0000000298023224, 0, 1.0000000298023224); // s = 1/3 in single precision
}

TEST(PresekDuzDuz, NoCrossingLeavesTUntouched) {
    struct Row {
        Point p1, p2, p3, p4;
        const char* what;
    };
    const Row rows[] = {
        {{0, 0, 0}, {2, 0, 0}, {2, -1, 0}, {2, 1, 0}, "at the end of the first (s = 1)"},
        {{0, 0, 0}, {2, 0, 0}, {0, -1, 0}, {0, 1, 0}, "at the start of the first (s = 0)"},
        {{0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {1, 1, 0}, "at the start of the second (t = 0)"},
        {{0, 0, 0}, {2, 0, 0}, {1, -1, 0}, {1, 0, 0}, "at the end of the second (t = 1)"},
        {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}, "parallel"},
        {{0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {3, 0, 0}, "collinear, overlapping"},
        {{0, 0, 0}, {2, 0, 0}, {3, -1, 0}, {3, 1, 0}, "lines cross beyond the first"},
        {{0, 0, 0}, {0, 0, 5}, {-1, 0, 0}, {1, 0, 0}, "first has no extent in XY"},
    };
    for (const Row& r : rows) {
        Point t = Marker1;
        EXPECT_EQ(PresekDuzDuz(r.p1, r.p2, r.p3, r.p4, &t), 0) << r.what;
        EXPECT_TRUE(Identical(t, Marker1)) << r.what << ": T became " << t;
    }
}

// ---------------------------------------------------------------------------
// Kolvanta

// What a case expects in T1 or T2: left as it was, or a point.
using Expected = std::optional<Point>;
const Expected Untouched = std::nullopt;

struct Scene {
    Point a, b, c, q, r;
};

struct Case {
    const char* name;
    Scene s;
    int result;
    Expected t1, t2;
};

const Point DefA(0, 5, 0), DefB(-5, -5, 0), DefC(5, -5, 0);
const Point UpA(0, 5, 0), UpB(0, -5, -5), UpC(0, -5, 5); // upright: the plane x = 0

Case Def(const char* name, Point q, Point r, int result, Expected t1, Expected t2 = Untouched) {
    return Case{name, {DefA, DefB, DefC, q, r}, result, t1, t2};
}

// The default triangle's table, and the upright triangle, whose projection on
// the XY plane is a line.
const std::vector<Case>& KeyTable() {
    static const std::vector<Case> cases = {
        Def("crossing inside", {0, 0, -1}, {0, 0, 1}, 1, Point(0, 0, 0)),
        Def("R on the plane", {0, 0, -1}, {0, 0, 0}, 1, Point(0, 0, 0)),
        Def("Q on the plane", {0, 0, 0}, {0, 0, 1}, 1, Point(0, 0, 0)),
        Def("crossing outside writes T1", {10, 0, -1}, {10, 0, 1}, 0, Point(10, 0, 0)),
        Def("crossing on an edge's line beyond the triangle", {-10, -5, -1}, {-10, -5, 1}, 0,
            Point(-10, -5, 0)),
        Def("crossing at a vertex", {-5, -5, -1}, {-5, -5, 1}, 1, Point(-5, -5, 0)),
        Def("crossing on an edge", {2.5, 0, 1}, {2.5, 0, -1}, 1, Point(2.5, 0, 0)),
        Def("single-precision K", {0, 0, -0.3}, {0, 0, 0.7}, 1,
            Point(0, 0, 1.1920928966180355e-08)),
        Def("both ends above", {0, 0, 1}, {0, 0, 2}, 0, Untouched),
        Def("parallel above", {0, 0, 1}, {1, 0, 1}, 0, Untouched),
        Def("in the plane below BC", {5, -6, 0}, {-5, -6, 0}, 0, Untouched),
        Def("in the plane, through AB and AC", {-10, 0, 0}, {10, 0, 0}, 2, Point(-2.5, 0, 0),
            Point(2.5, 0, 0)),
        Def("in the plane, Q inside", {0, 0, 0}, {10, 0, 0}, 2, Point(0, 0, 0), Point(2.5, 0, 0)),
        Def("in the plane, both inside", {0, 0, 0}, {0, -2, 0}, 2, Point(0, 0, 0), Point(0, -2, 0)),
        Def("in the plane, R inside", {10, 0, 0}, {0, 0, 0}, 2, Point(0, 0, 0), Point(2.5, 0, 0)),
        Def("in the plane, through A", {0, 6, 0}, {0, -6, 0}, 2, Point(0, 5, 0), Point(0, -5, 0)),
        Def("in the plane, along BC", {-10, -5, 0}, {10, -5, 0}, 2, Point(-5, -5, 0),
            Point(5, -5, 0)),
        Def("in the plane, along BC backwards", {10, -5, 0}, {-10, -5, 0}, 2, Point(5, -5, 0),
            Point(-5, -5, 0)),
        Def("in the plane, part of BC", {-10, -5, 0}, {0, -5, 0}, 2, Point(0, -5, 0),
            Point(-5, -5, 0)),
        Def("in the plane, leaves through A", {0, 0, 0}, {0, 10, 0}, 2, Point(0, 0, 0),
            Point(0, 5, 0)),
        Def("in the plane, touches A", {-1, 6, 0}, {1, 4, 0}, 1, Point(0, 5, 0)),
        Def("in the plane, ends at A from outside", {0, 10, 0}, {0, 5, 0}, 1, Point(0, 5, 0)),
        Def("in the plane, ends on AC from outside", {5, 0, 0}, {2.5, 0, 0}, 1, Point(2.5, 0, 0)),
        Def("in the plane, Q on BC's line beyond", {-10, -5, 0}, {-10, -6, 0}, 0, Untouched),
        Def("in the plane, through C only", {7, -3, 0}, {3, -7, 0}, 1, Point(5, -5, 0)),
        {"upright, crossing inside",
         {UpA, UpB, UpC, {-1, 0, 0}, {1, 0, 0}},
         1,
         Point(0, 0, 0),
         Untouched},
        {"upright, crossing outside",
         {UpA, UpB, UpC, {-1, 100, 0}, {1, 100, 0}},
         0,
         Point(0, 100, 0),
         Untouched},
        {"upright, in the plane",
         {UpA, UpB, UpC, {0, 0, -10}, {0, 0, 10}},
         2,
         Point(0, 0, -2.5),
         Point(0, 0, 2.5)},
    };
    return cases;
}

// The six renamings of the axes; the first leaves the scene as it is.
Point Rename(Point p, int k) {
    switch (k) {
    case 0:
        return p;
    case 1:
        return Point(p.y, p.z, p.x);
    case 2:
        return Point(p.z, p.x, p.y);
    case 3:
        return Point(p.y, p.x, p.z);
    case 4:
        return Point(p.x, p.z, p.y);
    default:
        return Point(p.z, p.y, p.x);
    }
}

// Runs one case with T1 and T2 holding markers and checks the result and both
// out-points. exact: points must match bit for bit; else within 1e-6 times the
// scene's size.
void Check(const Case& c, int renaming, bool exact) {
    auto rn = [&](Point p) { return Rename(p, renaming); };
    const Scene s{rn(c.s.a), rn(c.s.b), rn(c.s.c), rn(c.s.q), rn(c.s.r)};
    Point t1 = Marker1, t2 = Marker2;
    const int result = Kolvanta(s.a, s.b, s.c, s.q, s.r, &t1, &t2);
    const double tol = 1e-6 * MaxAbs({s.a, s.b, s.c, s.q, s.r});
    const std::string where = std::string(c.name) + " (renaming " + std::to_string(renaming) + ")";
    EXPECT_EQ(result, c.result) << where;
    auto expectOut = [&](const char* which, Point got, Point marker, const Expected& want) {
        if (!want) {
            EXPECT_TRUE(Identical(got, marker)) << where << ": " << which << " written: " << got;
        } else if (exact) {
            EXPECT_TRUE(Identical(got, *want))
                << where << ": " << which << " " << got << " instead of " << *want;
        } else {
            EXPECT_TRUE(Near(got, rn(*want), tol))
                << where << ": " << which << " " << got << " instead of " << rn(*want);
        }
    };
    expectOut("T1", t1, Marker1, c.t1);
    expectOut("T2", t2, Marker2, c.t2);
}

TEST(Kolvanta, KeyTableAsGiven) {
    for (const Case& c : KeyTable())
        Check(c, 0, true);
}

TEST(Kolvanta, KeyTableWithAxesRenamed) {
    for (const Case& c : KeyTable())
        for (int k = 1; k < 6; k++)
            Check(c, k, false);
}

TEST(Kolvanta, VertexOrderDoesNotMatter) {
    // The same table with the triangle given as B, C, A and as A, C, B.
    for (const Case& c : KeyTable()) {
        for (int order = 0; order < 2; order++) {
            Case d = c;
            if (order == 0)
                d.s = {c.s.b, c.s.c, c.s.a, c.s.q, c.s.r};
            else
                d.s = {c.s.a, c.s.c, c.s.b, c.s.q, c.s.r};
            for (int k = 0; k < 6; k++)
                Check(d, k, false);
        }
    }
}

// A slanted triangle in the plane z = 0.3 x + 0.2 y (its normal is
// (-0.3, -0.2, 1) up to length), with vertex coordinates exact in binary.
const Point TA(0, 5, 1), TB(-5, -5, -2.5), TC(5, -5, 0.5);

// 0.1 added three times and taken away three times, as the keys do: 2.8e-17.
double Drift() {
    double v = 0;
    for (int i = 0; i < 3; i++)
        v += 0.1;
    for (int i = 0; i < 3; i++)
        v -= 0.1;
    return v;
}

TEST(Kolvanta, DriftIsTakenForRoundingNoise) {
    const double d = Drift();
    ASSERT_NE(d, 0.0);
    ASSERT_LT(std::fabs(d), 1e-16);
    const std::vector<Case> cases = {
        // (d, 0, 0) is the in-plane point (0, 0, 0) off the plane by the drift.
        {"end on the plane", {TA, TB, TC, {d, 0, 0}, {0, 0, 5}}, 1, Point(d, 0, 0), Untouched},
        {"end on the plane, other end below",
         {TA, TB, TC, {1, 1, -4}, {d, 0, 0}},
         1,
         Point(d, 0, 0),
         Untouched},
        {"in the plane, both ends inside",
         {TA, TB, TC, {d, 0, 0}, {1, 1, 0.5}},
         2,
         Point(d, 0, 0),
         Point(1, 1, 0.5)},
        {"in the plane, across",
         {TA, TB, TC, {-10, d, -3}, {10, 0, 3}},
         2,
         Point(-2.5, 0, -0.75),
         Point(2.5, 0, 0.75)},
        // (-2.5, d, -0.75) lies on AB but for the drift, which puts it outside.
        {"end on edge AB",
         {TA, TB, TC, {-2.5, d, -0.75}, {-2.5, 0, 5}},
         1,
         Point(-2.5, d, -0.75),
         Untouched},
        {"crossing on edge AB",
         {TA, TB, TC, {-2.5, d, -1.75}, {-2.5, d, 0.25}},
         1,
         Point(-2.5, 0, -0.75),
         Untouched},
        {"in the plane, touching edge AB",
         {TA, TB, TC, {-7.5, d, -2.25}, {-2.5, d, -0.75}},
         1,
         Point(-2.5, 0, -0.75),
         Untouched},
        {"in the plane, along AB past A",
         {TA, TB, TC, {-2.5, d, -0.75}, {2.5, 10, 2.75}},
         2,
         Point(-2.5, 0, -0.75),
         TA},
        {"in the plane, along AB past B",
         {TA, TB, TC, {-2.5, d, -0.75}, {-7.5, -10, -4.25}},
         2,
         Point(-2.5, 0, -0.75),
         TB},
        {"in the plane, from vertex A outward",
         {TA, TB, TC, {d, 5, 1}, {1, 4, 1.1}},
         1,
         Point(0, 5, 1),
         Untouched},
        {"in the plane, touching vertex A",
         {TA, TB, TC, {-1, 6, 0.9}, {1, 4, 1.1}},
         1,
         TA,
         Untouched},
        {"in the plane, along BC", {TA, TB, TC, {-10, -5, -4}, {10, -5, 2}}, 2, TB, TC},
    };
    for (const Case& c : cases)
        for (int k = 0; k < 6; k++)
            Check(c, k, false);
}

TEST(Kolvanta, SlantedTriangleOnTheDecimalGrid) {
    // Vertices on the 0.1 grid, so that no point of the plane is exact in
    // doubles. Q = B + C - A lies in the plane; the segment from Q to A
    // passes through the midpoint of BC.
    const Point a(0.3, 1.7, -0.4), b(2.1, -0.6, 1.3), c(-1.2, 0.4, 2.9);
    const Point q(0.6, -1.9, 4.6);
    const Point midBC(0.45, -0.1, 2.1);
    const std::vector<Case> cases = {
        {"from outside to vertex A", {a, b, c, q, a}, 2, a, midBC},
        {"from vertex A to outside", {a, b, c, a, q}, 2, a, midBC},
        // 2B - A lies on AB's line beyond B: the segment enters at B.
        {"along AB from beyond B",
         {a, b, c, {3.9, -2.9, 3.0}, {1.2, 0.55, 0.45}},
         2,
         Point(1.2, 0.55, 0.45),
         b},
        {"beyond B on AB's line only",
         {a, b, c, {3.9, -2.9, 3.0}, {5.7, -5.2, 4.7}},
         0,
         Untouched,
         Untouched},
        // The midpoint of BC plus and minus (0.1, 0.2, 1.5), which is off the plane.
        {"crossing at the midpoint of BC",
         {a, b, c, {0.55, 0.1, 3.6}, {0.35, -0.3, 0.6}},
         1,
         midBC,
         Untouched},
    };
    for (const Case& cs : cases)
        for (int k = 0; k < 6; k++)
            Check(cs, k, false);
}

TEST(Kolvanta, DegenerateTriangleGivesNothing) {
    const Point noisy(0.1 * 3, 0.1 * 6, 0.1 * 9); // (0.3, 0.6, 0.9) up to rounding
    const Scene triangles[] = {
        {{0, 5, 0}, {0, 5, 0}, {5, -5, 0}, {}, {}},        // A == B
        {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {}, {}},         // a single point
        {{-5, -5, 0}, {0, 0, 0}, {5, 5, 0}, {}, {}},       // collinear
        {{0, 0, 0}, {1, 2, 3}, {2, 4, 6}, {}, {}},         // collinear, slanted
        {{0, 0, 0}, noisy, {1, 2, 3}, {}, {}},             // collinear within rounding
        {{0, 0, 0}, {1, 2, 3 + 1e-12}, {2, 4, 6}, {}, {}}, // 3 + 1e-12 means 3: collinear
    };
    const std::pair<Point, Point> segments[] = {
        {{0, 0, -1}, {0, 0, 1}}, {{1, 1, 0}, {1, 1, 2}},     {{-10, -10, 0}, {10, 10, 0}},
        {{0, 0, 0}, {2, 4, 6}},  {{0.5, 1, 1.5}, {1, 1, 1}}, {{1, 2, 3}, {1, 2, 3}},
        {{0, 5, 0}, {5, -5, 0}},
    };
    for (const Scene& t : triangles) {
        for (const auto& [q, r] : segments) {
            Point t1 = Marker1, t2 = Marker2;
            EXPECT_EQ(Kolvanta(t.a, t.b, t.c, q, r, &t1, &t2), 0) << t.a << t.b << t.c << q << r;
            EXPECT_TRUE(Identical(t1, Marker1)) << t.a << t.b << t.c << q << r;
            EXPECT_TRUE(Identical(t2, Marker2)) << t.a << t.b << t.c << q << r;
        }
    }
}

TEST(Kolvanta, SegmentOfZeroLengthIsAPoint) {
    struct Row {
        Scene s;
        bool inTriangle;
    };
    const Row rows[] = {
        {{DefA, DefB, DefC, {0, 0, 0}, {}}, true},
        {{DefA, DefB, DefC, {2.5, 0, 0}, {}}, true},   // on edge AC
        {{DefA, DefB, DefC, {5, -5, 0}, {}}, true},    // vertex C
        {{DefA, DefB, DefC, {0, 0, 1}, {}}, false},    // above
        {{DefA, DefB, DefC, {10, 0, 0}, {}}, false},   // in the plane, outside
        {{DefA, DefB, DefC, {-10, -5, 0}, {}}, false}, // on BC's line beyond B
        {{TA, TB, TC, {0, 0, 0}, {}}, true},
        {{TA, TB, TC, {Drift(), 0, 0}, {}}, true},
        {{TA, TB, TC, {-2.5, Drift(), -0.75}, {}}, true}, // on AB
        {{TA, TB, TC, {0, 0, 0.001}, {}}, false},
        {{UpA, UpB, UpC, {0, 0, 0}, {}}, true},
        {{UpA, UpB, UpC, {0, 0, 5}, {}}, false},
    };
    for (const Row& row : rows) {
        for (int k = 0; k < 6; k++) {
            const Point a = Rename(row.s.a, k), b = Rename(row.s.b, k), c = Rename(row.s.c, k);
            const Point q = Rename(row.s.q, k);
            Point t1 = Marker1, t2 = Marker2;
            const int result = Kolvanta(a, b, c, q, q, &t1, &t2);
            EXPECT_EQ(result, row.inTriangle ? 1 : 0) << q << " renaming " << k;
            if (row.inTriangle) {
                EXPECT_TRUE(Identical(t1, q)) << q << " renaming " << k << ": T1 " << t1;
            }
            EXPECT_TRUE(Identical(t2, Marker2)) << q << " renaming " << k;
        }
    }
}

} // namespace
