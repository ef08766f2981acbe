// The scene's defaults, as the program starts before any input.
#include "seminarski.h"

#include "scene_guard.h"

#include <gtest/gtest.h>

namespace {

void ExpectPoint(Point p, double x, double y, double z) {
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
    EXPECT_EQ(p.z, z);
}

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

TEST(Scene, DefaultsOfThePanelsAndView) {
    ExpectPoint(Camera, 0, 0, 3);
    ExpectPoint(H1, -5.75, -1.5, 3);
    ExpectPoint(H2, -6.5, -3.5, 3);
    ExpectPoint(H3, -5, -3.5, 3);
    ExpectPoint(H4, -5, -4.525, 3);
    ExpectPoint(H5, -6.5, -4.525, 3);
    ExpectPoint(H6, 5.75, -5.4, 3);
    ExpectPoint(HR6, 5.75, -5.4, 3);
    ExpectPoint(H6x, 5.75, -4.6, 3);
    ExpectPoint(H7, 5.75, -3.2, 3);
    ExpectPoint(HR7, 5.75, -3.2, 3);
    ExpectPoint(H7x, 5.75, -2.4, 3);
    ExpectPoint(Cursor, 0, 0, 3);
    EXPECT_EQ(Index, 0);
    EXPECT_EQ(xangle, 0);
    EXPECT_EQ(yangle, 0);
    EXPECT_EQ(fxangle, 0.0);
    EXPECT_EQ(fyangle, 0.0);
    for (Point* link : Links)
        EXPECT_EQ(link, nullptr) << "Links is filled only by SetupLinks";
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
