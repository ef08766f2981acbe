// The working behind the answer (KolvantaRacun), which the page shows: its
// answer is Kolvanta's, its numbers are those of the meant values (a zero
// that the doubles would miss is 0), and its signs say what the answer
// says, for a table of scenes of every kind.
#include "seminarski.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct Scene {
    const char* what;
    Point a, b, c, q, r;
    int answer;   // Kolvanta's
    int sides[2]; // signs of N . Q - d and N . R - d
    bool crosses; // the line Q R crosses the plane (t is given)
    double t;     // where, if it does
    int edges[3]; // the line's sides of AB, BC, CA, where it crosses
};

const Point A(0, 5, 0), B(-5, -5, 0), C(5, -5, 0);

const Scene Scenes[] = {
    {"inside", A, B, C, {0.5, -1.2, 3}, {0.5, -1.2, -3}, 1, {1, -1}, true, 0.5, {-1, -1, -1}},
    {"at the vertex A", A, B, C, {0, 5, 2}, {0, 5, -2}, 1, {1, -1}, true, 0.5, {0, -1, 0}},
    {"on the edge BC", A, B, C, {1, -5, 1}, {-1, -5, -1}, 1, {1, -1}, true, 0.5, {-1, 0, -1}},
    {"too short", A, B, C, {0.5, -1.2, 3}, {0.5, -1.2, 1}, 0, {1, 1}, true, 1.5, {-1, -1, -1}},
    {"outside", A, B, C, {4, 4, 1}, {4, 4, -1}, 0, {1, -1}, true, 0.5, {-1, -1, 1}},
    {"parallel", A, B, C, {-1, 0, 2}, {1, 0.5, 2}, 0, {1, 1}, false, 0, {0, 0, 0}},
    {"in the plane", A, B, C, {-6, 0, 0}, {6, 0, 0}, 2, {0, 0}, false, 0, {0, 0, 0}},
    {"no plane",
     {0, 0, 0},
     {1, 1, 1},
     {2, 2, 2},
     {0, 0, 1},
     {0, 0, -1},
     0,
     {0, 0},
     false,
     0,
     {0, 0, 0}},
};

TEST(KolvantaRacun, SaysWhatTheAnswerSays) {
    for (const Scene& s : Scenes) {
        Racun r;
        KolvantaRacun(s.a, s.b, s.c, s.q, s.r, &r);
        Point t1, t2;
        EXPECT_EQ(r.odgovor, Kolvanta(s.a, s.b, s.c, s.q, s.r, &t1, &t2)) << s.what;
        EXPECT_EQ(r.odgovor, s.answer) << s.what;
        EXPECT_EQ(r.ravan, std::string(s.what) != "no plane") << s.what;
        EXPECT_EQ(r.znakStrana[0], s.sides[0]) << s.what;
        EXPECT_EQ(r.znakStrana[1], s.sides[1]) << s.what;
        EXPECT_EQ(r.seku, s.crosses) << s.what;
        if (!s.crosses)
            continue;
        EXPECT_DOUBLE_EQ(r.t, s.t) << s.what;
        for (int i = 0; i < 3; i++)
            EXPECT_EQ(r.ivice[i], s.edges[i]) << s.what << " edge " << i;
    }
}

// The normal (0, 0, 100) and the sides 300 and -300 of the first scene,
// and the crossing Q + t (R - Q).
TEST(KolvantaRacun, NumbersOfThePlane) {
    Racun r;
    KolvantaRacun(A, B, C, Point(0.5, -1.2, 3), Point(0.5, -1.2, -3), &r);
    EXPECT_EQ(r.normala[0], 0);
    EXPECT_EQ(r.normala[1], 0);
    EXPECT_DOUBLE_EQ(r.normala[2], 100);
    EXPECT_EQ(r.pomak, 0);
    EXPECT_DOUBLE_EQ(r.strane[0], 300);
    EXPECT_DOUBLE_EQ(r.strane[1], -300);
    EXPECT_DOUBLE_EQ(r.prodor.x, 0.5);
    EXPECT_DOUBLE_EQ(r.prodor.y, -1.2);
    EXPECT_EQ(r.prodor.z, 0);
}

// Q lies in the tilted plane of ABC as meant, though the doubles make
// N . Q - d about -8.9e-16: the working says 0, as the answer does.
TEST(KolvantaRacun, AZeroThatTheDoublesMiss) {
    const Point a(-1.6, 0.3, -0.8), b(0.6, 0.8, -2.6), c(-2.9, 2, -1.4);
    const Point q(-1.42, 0.74, -1.28), r(1, 1, 1);
    const Point n = VektorskiProizvod(ZbirVektora(b, MnozenjeSkalarom(a, -1)),
                                      ZbirVektora(c, MnozenjeSkalarom(a, -1)));
    ASSERT_NE(SkalarniProizvod(n, q) - SkalarniProizvod(n, a), 0);
    Racun w;
    KolvantaRacun(a, b, c, q, r, &w);
    EXPECT_EQ(w.strane[0], 0);
    EXPECT_EQ(w.znakStrana[0], 0);
    EXPECT_EQ(w.t, 0);
    EXPECT_EQ(w.odgovor, 1);
}

// The distances, the feet and the angle: exact where the textbook's
// answer is (|N|^2 a square, a foot where N has no part, 0 and 90 degrees),
// Q its own foot where it lies in the plane as meant, though the doubles
// miss it, and nothing without a plane.
TEST(KolvantaRacun, DistancesFeetAndAngle) {
    Racun w;
    KolvantaRacun(A, B, C, Point(0.5, -1.2, 3), Point(0.5, -1.2, -3), &w);
    EXPECT_TRUE(w.normaTacna);
    EXPECT_EQ(w.norma, 100);
    EXPECT_EQ(w.rastojanja[0], 3);
    EXPECT_EQ(w.rastojanja[1], 3);
    EXPECT_EQ(w.podnozja[0].x, 0.5);
    EXPECT_EQ(w.podnozja[0].y, -1.2);
    EXPECT_EQ(w.podnozja[0].z, 0);
    EXPECT_TRUE(w.uspravna);
    EXPECT_EQ(w.ugao, 90);
    EXPECT_TRUE(w.podnozja[1].x == w.podnozja[0].x && w.podnozja[1].y == w.podnozja[0].y &&
                w.podnozja[1].z == w.podnozja[0].z);

    KolvantaRacun(A, B, C, Point(-1, 0, 2), Point(1, 0.5, 2), &w);
    EXPECT_EQ(w.ugao, 0);
    EXPECT_EQ(w.sinus, 0);

    // N = (0, -1, 1): |N|^2 = 2, d(Q) = 3 / sqrt(2).
    KolvantaRacun(Point(0, 0, 0), Point(1, 0, 0), Point(0, 1, 1), Point(0, 0, 3), Point(1, 1, -1),
                  &w);
    EXPECT_FALSE(w.normaTacna);
    EXPECT_EQ(w.normaKvadrat, 2);
    EXPECT_NEAR(w.rastojanja[0], 3 / std::sqrt(2.0), 1e-15);
    EXPECT_NEAR(w.ugao, std::asin(5 / std::sqrt(2.0 * 18)) * 180 / 3.14159265358979323846, 1e-12);

    const Point a(-1.6, 0.3, -0.8), b(0.6, 0.8, -2.6), c(-2.9, 2, -1.4);
    const Point q(-1.42, 0.74, -1.28);
    KolvantaRacun(a, b, c, q, Point(1, 1, 1), &w);
    EXPECT_EQ(w.rastojanja[0], 0);
    EXPECT_TRUE(w.podnozja[0].x == q.x && w.podnozja[0].y == q.y && w.podnozja[0].z == q.z);

    KolvantaRacun(Point(0, 0, 0), Point(1, 1, 1), Point(2, 2, 2), Point(0, 0, 1), Point(0, 0, -1),
                  &w);
    EXPECT_FALSE(w.ravan);
    EXPECT_EQ(w.rastojanja[0], 0);
    KolvantaRacun(A, B, C, Point(1, 1, 1), Point(1, 1, 1), &w);
    EXPECT_TRUE(w.ista);
}

} // namespace
