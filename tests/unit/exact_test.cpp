// The exact side of the geometry: the values a person meant by the doubles
// (tacno::Namera), the integers the exact decisions are made in (tacno::Ceo),
// and Kolvanta on scenes whose answer only exact decisions give: slivers
// reached through a link, points a hair off a plane at +-1000.
#include "scene_guard.h"
#include "scene_text.h"
#include "seminarski.h"
#include "tacno.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using tacno::Ceo;
using tacno::Namera;

// The meant value as the fraction brojilac / (3000000 10^k 2^b), printed.
std::string Shown(const tacno::Vrednost& v) {
    long e;
    const double m = v.brojilac.Mantisa(&e);
    char text[96];
    std::snprintf(text, sizeof text, "%.17g / 3e6 / 1e%d / 2^%d", std::ldexp(m, int(e)), v.k, v.b);
    return text;
}

bool Means(double x, long long numerator, int k = 0, int b = 0) {
    const tacno::Vrednost v = Namera(x);
    return v.brojilac == Ceo(numerator) && v.k == k && v.b == b;
}

TEST(Namera, GridValuesAreMeantOnTheGridThoughTheyDrift) {
    double keys = 0;
    for (int i = 0; i < 3; i++)
        keys += 0.1;
    ASSERT_NE(keys, 0.3);
    EXPECT_TRUE(Means(keys, 900000)) << Shown(Namera(keys));
    EXPECT_TRUE(Means(0.3, 900000));
    EXPECT_TRUE(Means(-1000, -3000000000LL));
    EXPECT_TRUE(Means(0.005 / 3, 5000)); // one step of the demonstration
    EXPECT_TRUE(Means(-2.94549, -8836470)) << Shown(Namera(-2.94549));
    EXPECT_TRUE(Means(999.999999, 2999999997LL));
    EXPECT_TRUE(Means(1e-300, 0)); // far below the grid's tolerance
    EXPECT_TRUE(Means(-0.0, 0));
    // The furthest drift the keys leave: from -1000 to 1000 in tenths.
    double x = -1000;
    long long n = -10000;
    for (int i = 0; i < 20000; i++, n++) {
        ASSERT_TRUE(Means(x, n * 300000)) << x;
        x += 0.1;
    }
}

TEST(Namera, OtherNumbersAreTheirShortestDecimal) {
    EXPECT_TRUE(Means(0.1234567, 1234567LL * 3000000, 7)) << Shown(Namera(0.1234567));
    EXPECT_TRUE(Means(1e-7, 3000000, 7));
    EXPECT_TRUE(Means(-999.12345678, -99912345678LL * 3000000, 8));
    EXPECT_TRUE(Means(0.000000002, 6000000, 9));               // 2e-9 is not within 1e-9 of 0
    EXPECT_TRUE(Means(3e9 + 0.5, 30000000005LL * 3000000, 1)); // beyond the grid's reach
}

TEST(Namera, BeyondFifteenDigitsTheDoubleItself) {
    const double x = 0.1234567890123456789; // 0.12345678901234568 takes 17 digits
    const tacno::Vrednost v = Namera(x);
    int e;
    const double m = std::frexp(x, &e);
    EXPECT_EQ(v.k, 0);
    EXPECT_EQ(v.b, 53 - e);
    EXPECT_TRUE(v.brojilac == Ceo(static_cast<long long>(std::ldexp(m, 53))) * Ceo(3000000));
}

TEST(Namera, EveryFrameOfTheDemonstrationIsOnItsGrid) {
    const SceneGuard guard;
    DemoOn = 1;
    DemoStep = 0;
    DemoCount = 0;
    for (int frame = 0; frame < 19701; frame++) {
        Demo();
        for (const Point* p : {&A, &B, &C, &Q, &R})
            for (double c : {p->x, p->y, p->z})
                ASSERT_TRUE(Means(c, std::llround(c * 600) * 5000))
                    << "frame " << frame << ": " << c;
    }
}

TEST(Ceo, ArithmeticAgreesWithWideIntegers) {
    const long long values[] = {0,
                                1,
                                -1,
                                4294967295LL,
                                -4294967296LL,
                                3000000000LL,
                                -9007199254740993LL,
                                9223372036854775807LL};
    for (long long a : values)
        for (long long b : values) {
            const __int128 p = static_cast<__int128>(a) * b;
            const __int128 s = static_cast<__int128>(a) + b;
            const __int128 d = static_cast<__int128>(a) - b;
            auto same = [](const Ceo& c, __int128 w) {
                const Ceo hi = Ceo(static_cast<long long>(w >> 64)).Pomeri(64);
                const Ceo lo =
                    Ceo(static_cast<long long>(static_cast<unsigned long long>(w) >> 1)).Pomeri(1) +
                    Ceo(static_cast<long long>(w & 1));
                return c == hi + lo;
            };
            EXPECT_TRUE(same(Ceo(a) * Ceo(b), p)) << a << " * " << b;
            EXPECT_TRUE(same(Ceo(a) + Ceo(b), s)) << a << " + " << b;
            EXPECT_TRUE(same(Ceo(a) - Ceo(b), d)) << a << " - " << b;
            EXPECT_EQ((Ceo(a) * Ceo(b)).Znak(), p > 0 ? 1 : (p < 0 ? -1 : 0));
            EXPECT_EQ(UporediApsolutno(Ceo(a), Ceo(b)),
                      (a < 0 ? -(__int128)a : a) < (b < 0 ? -(__int128)b : b)
                          ? -1
                          : ((a < 0 ? -(__int128)a : a) == (b < 0 ? -(__int128)b : b) ? 0 : 1));
        }
    EXPECT_TRUE(Ceo(7).PutaDeset(20) == Ceo(700000000000LL) * Ceo(1000000000));
}

// The whole square root, rounded down: r^2 <= m < (r + 1)^2, for squares,
// their neighbours and numbers of several limbs.
TEST(Ceo, KorenIsTheWholeSquareRoot) {
    const Ceo big = Ceo(4294967295LL) * Ceo(4294967297LL) * Ceo(1000000007LL); // 3 limbs
    const Ceo values[] = {Ceo(0),
                          Ceo(1),
                          Ceo(2),
                          Ceo(3),
                          Ceo(4),
                          Ceo(15),
                          Ceo(16),
                          Ceo(17),
                          Ceo(10000),
                          Ceo(4294967295LL),
                          Ceo(1).Pomeri(64),
                          Ceo(1).Pomeri(64) - Ceo(1),
                          big * big,
                          big * big - Ceo(1),
                          big * big + Ceo(1),
                          Ceo(3000000).PutaDeset(18) * Ceo(3000000).PutaDeset(18) * Ceo(2)};
    for (const Ceo& m : values) {
        const Ceo r = tacno::Koren(m);
        const Ceo next = r + Ceo(1);
        EXPECT_LE(UporediApsolutno(r * r, m), 0);
        EXPECT_GT(UporediApsolutno(next * next, m), 0);
    }
    EXPECT_TRUE(tacno::Koren(big * big) == big);
}

// Values no computation of these scenes produces.
const Point Marker1(111.25, -222.5, 333.75);
const Point Marker2(-444.25, 555.5, -666.75);

bool Identical(Point a, Point b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// A link to a sliver (its height is 2e-6 of its longest edge) with Q at its
// vertex B: the answer is the point B, not "Nema preseka!".
TEST(KolvantaExact, LinkToASliverFromItsVertex) {
    const std::string link = "A=-2.94549,-19.23219,-17.87303&B=11.28137,12.23709,11.14104&"
                             "C=14.12674,18.53094,16.94385&Q=11.28137,12.23709,11.14104&"
                             "R=-14.97999,5.8122,4.9041";
    scenetext::Scene scene;
    ASSERT_EQ(scenetext::ReadScene(link, scenetext::Scene(), &scene).fault, scenetext::Fault::None);
    const Point* p = scene.points;
    Point t1 = Marker1, t2 = Marker2;
    EXPECT_EQ(Kolvanta(p[scenetext::NameA], p[scenetext::NameB], p[scenetext::NameC],
                       p[scenetext::NameQ], p[scenetext::NameR], &t1, &t2),
              1);
    EXPECT_TRUE(Identical(t1, p[scenetext::NameB]));
    EXPECT_TRUE(Identical(t2, Marker2));
}

// Scenes near +-1000 whose answers turn on a distance below any tolerance
// the doubles could keep: each row's truth is worked out by hand.
TEST(KolvantaExact, HairlineScenesFarOut) {
    struct Row {
        const char* what;
        Point a, b, c, q, r;
        int result;
    };
    const Row rows[] = {
        // The plane x + y = 1999.999999 (A, B, C); Q on it, R 1e-6 off.
        {"end on the plane, the other end a millionth off",
         {1000, 999.999999, 0},
         {999.999999, 1000, 0},
         {999.9999995, 999.9999995, 5},
         {999.9999995, 999.9999995, 1},
         {999.9999995, 999.9999995 + 1e-6, 1},
         1},
        // A sliver 1e-6 high and 2000 long, and a segment across its plane
        // through the middle of its long edge, or a millionth beside it.
        {"through the long edge of a sliver",
         {-1000, 0, 0},
         {1000, 0, 0},
         {0, 0.000001, 0},
         {0, 0, -1},
         {0, 0, 1},
         1},
        {"a millionth outside the long edge of a sliver",
         {-1000, 0, 0},
         {1000, 0, 0},
         {0, 0.000001, 0},
         {0, -0.000001, -1},
         {0, -0.000001, 1},
         0},
        {"a millionth inside the apex of a sliver",
         {-1000, 0, 0},
         {1000, 0, 0},
         {0, 0.000001, 0},
         {0, 0.000000999, -1},
         {0, 0.000000999, 1},
         1},
        {"in the plane of a sliver, across it",
         {-1000, 0, 0},
         {1000, 0, 0},
         {0, 0.000001, 0},
         {500, -1, 0},
         {500, 1, 0},
         2},
    };
    for (const Row& row : rows) {
        Point t1 = Marker1, t2 = Marker2;
        EXPECT_EQ(Kolvanta(row.a, row.b, row.c, row.q, row.r, &t1, &t2), row.result) << row.what;
    }
}

} // namespace
