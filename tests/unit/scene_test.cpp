// The scene's defaults, as the program starts before any input, and what
// must hold between the points of the two panels.
#include "seminarski.h"

#include "point_checks.h"
#include "scene_guard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace {

TEST(Scene, DefaultsOfTheEntryModule) {
    EXPECT_TRUE(Running);
    ExpectPoint(A, 0, 5, 0);
    ExpectPoint(B, -5, -5, 0);
    ExpectPoint(C, 5, -5, 0);
    ExpectPoint(Q, 5, -6, 0);
    ExpectPoint(R, -5, -6, 0);
    ExpectPoint(AR, 0, 5, 0);
    ExpectPoint(BR, -5, -5, 0);
    ExpectPoint(CR, 5, -5, 0);
    ExpectPoint(QR, 5, -6, 0);
    ExpectPoint(RR, -5, -6, 0);
    ExpectPoint(T1, 0, 0, 0);
    ExpectPoint(T2, 0, 0, 0);
    EXPECT_EQ(StatusPreseka, 0);
    EXPECT_EQ(DemoOn, 0);
    EXPECT_EQ(DemoCount, 0);
    EXPECT_EQ(DemoStep, 0u);
}

TEST(Scene, DefaultsOfTheView) {
    ExpectPoint(Camera, 0, 0, 3);
    ExpectPoint(Cursor, 0, 0, 3);
    EXPECT_EQ(Index, 0);
    EXPECT_EQ(xangle, 0);
    EXPECT_EQ(yangle, 0);
    EXPECT_EQ(fxangle, 0.0);
    EXPECT_EQ(fyangle, 0.0);
    for (Point* link : Links)
        EXPECT_EQ(link, nullptr) << "Links is filled only by SetupLinks";
}

// The panels' points are not restated here: what must hold between them is
// checked, and the picture itself (where each handle, ring and marker shows)
// by the end-to-end tests.

double Distance(const Point& p, const Point& q) { return std::hypot(p.x - q.x, p.y - q.y); }

TEST(Scene, HandlesSitOnThePictogramsCorners) {
    // The triangle: B's and C's handles are the ends of its level base, A's
    // the apex above the base's middle.
    EXPECT_EQ(H2.y, H3.y);
    EXPECT_LT(H2.x, H3.x);
    EXPECT_EQ(H1.x, (H2.x + H3.x) / 2);
    EXPECT_GT(H1.y, H2.y);
    // The segment: a level bar below the base, as wide as it, with Q's
    // handle under B's and R's under C's.
    EXPECT_EQ(H5.y, H4.y);
    EXPECT_LT(H4.y, H3.y);
    EXPECT_EQ(H5.x, H2.x);
    EXPECT_EQ(H4.x, H3.x);
}

TEST(Scene, HandlesAreApartAndInTheLeftHalfOfTheView) {
    // 27 units in front of the eye the view shows 27 tan 15 degrees to each
    // side of the centre; a handle's whole disc must show, and no click may
    // reach two handles.
    const double visible = 27 * std::tan(std::acos(-1.0) / 12);
    for (int i = 0; i < 5; i++) {
        const Point& h = *Handles[i];
        EXPECT_EQ(h.z, Camera.z) << "handle " << i << " lies off the overlay's plane";
        EXPECT_LT(h.x + HandleRadius, 0) << "handle " << i;
        EXPECT_GT(h.x - HandleRadius, -visible) << "handle " << i;
        EXPECT_LT(std::abs(h.y) + HandleRadius, visible) << "handle " << i;
        for (int j = i + 1; j < 5; j++)
            EXPECT_GE(Distance(h, *Handles[j]), 2 * HandleHitRadius) << i << " and " << j;
    }
}

TEST(Scene, MarkersMoveInTheMiddleOfTheirRings) {
    // Both rings stand one above the other in the right panel, which
    // mirrors the left one: their centres are as far right as the apex's
    // handle is left. A reference point lies 0.8 from its centre, the middle
    // of the ring's width from 0.6 to 1, and the rings do not touch.
    EXPECT_EQ(H6x.x, -H1.x);
    EXPECT_EQ(H7x.x, H6x.x);
    EXPECT_GE(H7x.y - H6x.y, 2.0) << "the ring of xangle is the upper one";
    EXPECT_NEAR(Distance(H6, H6x), 0.8, 1e-12);
    EXPECT_NEAR(Distance(H7, H7x), 0.8, 1e-12);
    for (const Point* p : {&H6, &H6x, &H7, &H7x})
        EXPECT_EQ(p->z, Camera.z);
    // Until the first refresh the markers stand on their reference points.
    ExpectPoint(HR6, H6.x, H6.y, Camera.z);
    ExpectPoint(HR7, H7.x, H7.y, Camera.z);
}

// A click on any pixel of a handle's drawn disc, wherever the view puts it
// in this build's window, selects that handle's point: the click's own
// conversion of pixels is a little wider than the view's (see
// PointerHalfSpan), and the hit radius must cover the difference.
TEST_F(SceneTest, EveryPixelOfADrawnHandleSelectsIt) {
    const double visible = 27 * std::tan(std::acos(-1.0) / 12);
    const auto pixel = [&](double x, double y) {
        return std::make_pair(static_cast<int>(std::floor(WindowWidth / 2.0 * (1 + x / visible))),
                              static_cast<int>(std::floor(WindowHeight / 2.0 * (1 - y / visible))));
    };
    for (int i = 0; i < 5; i++) {
        const Point& h = *Handles[i];
        for (int step = 0; step <= 16; step++) {
            const double a = step * std::acos(-1.0) / 8;
            const double r = step == 16 ? 0 : 0.99 * HandleRadius;
            const auto [px, py] = pixel(h.x + r * std::cos(a), h.y + r * std::sin(a));
            Index = (i + 1) % 5;
            LeftMouseClick(px, py);
            EXPECT_EQ(Index, i) << "click at pixel (" << px << ", " << py << ")";
        }
    }
}

TEST(Scene, HandlesFollowTheOrderOfLinks) {
    // A, B, C, R, Q: the pictogram's apex, left and right corners, then the
    // right and left ends of its bar.
    EXPECT_EQ(Handles[0], &H1);
    EXPECT_EQ(Handles[1], &H2);
    EXPECT_EQ(Handles[2], &H3);
    EXPECT_EQ(Handles[3], &H4);
    EXPECT_EQ(Handles[4], &H5);
}

TEST_F(SceneTest, SetupLinksPutsRBeforeQ) {
    SetupLinks();
    EXPECT_EQ(Links[0], &A);
    EXPECT_EQ(Links[1], &B);
    EXPECT_EQ(Links[2], &C);
    EXPECT_EQ(Links[3], &R);
    EXPECT_EQ(Links[4], &Q);
}

} // namespace
