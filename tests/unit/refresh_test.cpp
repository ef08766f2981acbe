// The refresh of the display copies and of the two rotation markers: where
// a marker stands on its ring for an angle, that its radius comes from the
// reference point's distance in x and y only, which angle drives which
// marker, and that a second refresh writes the same values again.
#include "seminarski.h"

#include "point_checks.h"
#include "scene_guard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace {

// Offsets of a marker from its centre on the radius 0.8 of the default
// rings. Through the degree factor 90 degrees is a hair short of a quarter
// turn, so its x offset is 0.8 * 1.79e-9, not 0; the shortfall grows with
// the angle, to about 1.2e-8 at 720.
struct MarkerCase {
    double angle;
    double dx, dy;
};

const double Diagonal = 0.8 * std::sqrt(0.5);

const MarkerCase MarkerCases[] = {
    {0, 0.8, 0},   {45, Diagonal, Diagonal},  {90, 0, 0.8},  {180, -0.8, 0}, {270, 0, -0.8},
    {360, 0.8, 0}, {405, Diagonal, Diagonal}, {450, 0, 0.8}, {720, 0.8, 0},
};

class MarkerOnRing : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(MarkerOnRing, StandsOnTheRadiusAtTheAngle) {
    const MarkerCase& c = GetParam();
    for (const Point* ring : {&H6x, &H7x}) {
        const Point& reference = ring == &H6x ? H6 : H7;
        const Point marker = RefreshControl(reference, *ring, c.angle);
        EXPECT_NEAR(marker.x - ring->x, c.dx, 5e-8) << "angle " << c.angle;
        EXPECT_NEAR(marker.y - ring->y, c.dy, 5e-8) << "angle " << c.angle;
        EXPECT_EQ(marker.z, 0.0);
        EXPECT_NEAR(std::hypot(marker.x - ring->x, marker.y - ring->y), 0.8, 1e-12);
    }
}

INSTANTIATE_TEST_SUITE_P(Refresh, MarkerOnRing, ::testing::ValuesIn(MarkerCases));

TEST(Refresh, AnglesAboveOneTurnStandWhereTheAngleLessOneTurnDoes) {
    for (double angle : {1.0, 45.0, 90.0, 200.0, 359.0}) {
        const Point low = RefreshControl(H7, H7x, angle);
        const Point high = RefreshControl(H7, H7x, angle + 360);
        EXPECT_NEAR(high.x, low.x, 1e-8) << angle;
        EXPECT_NEAR(high.y, low.y, 1e-8) << angle;
    }
}

TEST(Refresh, OnlyTheDistanceInXAndYSetsTheRadius) {
    const Point centre(1.5, -2, 3);
    const Point onCentre[] = {centre, Point(1.5, -2, 7), Point(1.5, -2, -40)};
    for (const Point& reference : onCentre) {
        for (double angle : {0.0, 90.0, 217.0}) {
            const Point marker = RefreshControl(reference, centre, angle);
            EXPECT_EQ(marker.x, centre.x) << "reference z " << reference.z;
            EXPECT_EQ(marker.y, centre.y) << "reference z " << reference.z;
            EXPECT_EQ(marker.z, 0.0);
        }
    }
    // Its direction plays no part: a reference to the left gives the same
    // marker as one below.
    const Point fromBelow = RefreshControl(Point(1.5, -3, 0), centre, 30);
    const Point fromLeft = RefreshControl(Point(0.5, -2, 9), centre, 30);
    EXPECT_EQ(fromBelow.x, fromLeft.x);
    EXPECT_EQ(fromBelow.y, fromLeft.y);
}

class RefreshSystemTest : public SceneTest {};

TEST_F(RefreshSystemTest, UpperMarkerFollowsXangleAndLowerMarkerYangle) {
    xangle = 90;
    yangle = 0;
    RefreshSystem();
    EXPECT_NEAR(HR7.x, H7x.x, 1e-8);
    EXPECT_NEAR(HR7.y, H7x.y + 0.8, 1e-12);
    EXPECT_NEAR(HR6.x, H6x.x + 0.8, 1e-12);
    EXPECT_NEAR(HR6.y, H6x.y, 1e-12);
    EXPECT_EQ(HR6.z, 0.0);
    EXPECT_EQ(HR7.z, 0.0);
}

TEST_F(RefreshSystemTest, DisplayCopiesFollowTheirOwnPoints) {
    xangle = 0;
    yangle = 0;
    A = Point(0.1, 1, 2);
    B = Point(-3, 0.2, 4);
    C = Point(5, 6, 0.3);
    Q = Point(-0.7, 8, 9);
    R = Point(1, -0.9, -2);
    SpoilOutputs();
    RefreshSystem();
    const std::pair<const Point*, const Point*> pairs[] = {
        {&A, &AR}, {&B, &BR}, {&C, &CR}, {&Q, &QR}, {&R, &RR}};
    for (const auto& [point, copy] : pairs) {
        EXPECT_EQ(copy->x, static_cast<float>(point->x));
        EXPECT_EQ(copy->y, static_cast<float>(point->y));
        EXPECT_EQ(copy->z, static_cast<float>(point->z));
    }

    // A quarter turn about X takes y into z for every copy.
    xangle = 90;
    RefreshSystem();
    for (const auto& [point, copy] : pairs)
        EXPECT_NEAR(copy->z, point->y, 1e-6);
}

// A scene point turned about X by xangle, then about Y by yangle degrees,
// worked out here in double precision with the true pi: the program's
// copies, of single precision, lie within a few millionths of it.
Point Turned(Point p, double xdegrees, double ydegrees) {
    const double x = xdegrees * std::acos(-1.0) / 180, y = ydegrees * std::acos(-1.0) / 180;
    const double py = p.y * std::cos(x) - p.z * std::sin(x);
    const double pz = p.y * std::sin(x) + p.z * std::cos(x);
    return Point(p.x * std::cos(y) + pz * std::sin(y), py, -p.x * std::sin(y) + pz * std::cos(y));
}

// A marker on the radius 0.8 of its ring, at an angle in degrees.
Point OnRing(const Point& centre, double degrees) {
    const double t = degrees * std::acos(-1.0) / 180;
    return Point(centre.x + 0.8 * std::cos(t), centre.y + 0.8 * std::sin(t), 0);
}

TEST_F(RefreshSystemTest, WritesTheTurnedSceneAndTheMarkersAndTheSameAgain) {
    A = Point(0.3, 4.7, -1.1);
    B = Point(-5, -5, 2.5);
    C = Point(6.2, -0.4, 0);
    Q = Point(2.2, -3.9, 0.6);
    R = Point(-1, 0, 8);
    xangle = 34;
    yangle = 406; // as the demonstration can leave it: 46 degrees
    SpoilOutputs();
    RefreshSystem();
    struct Output {
        const char* name;
        const Point* got;
        Point want;
    };
    const Output outputs[] = {
        {"AR", &AR, Turned(A, 34, 46)}, {"BR", &BR, Turned(B, 34, 46)},
        {"CR", &CR, Turned(C, 34, 46)}, {"QR", &QR, Turned(Q, 34, 46)},
        {"RR", &RR, Turned(R, 34, 46)}, {"HR6", &HR6, OnRing(H6x, 46)},
        {"HR7", &HR7, OnRing(H7x, 34)},
    };
    for (const Output& o : outputs) {
        EXPECT_NEAR(o.got->x, o.want.x, 1e-5) << o.name;
        EXPECT_NEAR(o.got->y, o.want.y, 1e-5) << o.name;
        EXPECT_NEAR(o.got->z, o.want.z, 1e-5) << o.name;
    }

    // Nothing is kept from one call to the next: a second call writes the
    // same values, to the last bit.
    Point first[7];
    for (int i = 0; i < 7; i++)
        first[i] = *outputs[i].got;
    SpoilOutputs();
    RefreshSystem();
    for (int i = 0; i < 7; i++) {
        EXPECT_EQ(outputs[i].got->x, first[i].x) << outputs[i].name;
        EXPECT_EQ(outputs[i].got->y, first[i].y) << outputs[i].name;
        EXPECT_EQ(outputs[i].got->z, first[i].z) << outputs[i].name;
    }
}

} // namespace
