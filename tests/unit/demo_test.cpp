// The demonstration, run frame by frame without a window: the reset of its
// first frame, the angle that follows its accumulator, where the segment
// stands at the end of every phase, the entry actions of phases 3 and 6
// from the current vertices, the end after 19701 frames, whether it runs,
// and B switching it off and on again.
#include "seminarski.h"
#include "glfw2.h"

#include "scene_guard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr double Step = 0.005 / 3; // movement per frame
constexpr int TotalFrames = 19701; // phase 0, five phases of 3300, one of 3200
constexpr double Drift = 1e-9;     // of a few thousand additions

class DemoTest : public SceneTest {
  protected:
    void SetUp() override { SetupLinks(); }

    // As the B key leaves it, from a scene and angles away from the defaults.
    static void Start() {
        A = Point(1, 2, 3);
        B = Point(-1, -2, -3);
        C = Point(7, 7, 7);
        Q = Point(0.5, 0.5, 0.5);
        R = Point(-0.5, 0.5, 0.5);
        xangle = 100;
        yangle = 250;
        fxangle = 42.5;
        fyangle = -3;
        DemoOn = 0;
        DemoCount = 99;
        DemoStep = 5;
        KeypressHandler('B', glfw2::GLFW_PRESS);
        ASSERT_EQ(DemoOn, 1);
        ASSERT_EQ(DemoStep, 0u);
        ASSERT_EQ(DemoCount, 0);
    }
    static void Run(int frames) {
        for (int i = 0; i < frames; i++)
            Demo();
    }
    static void RunToPhase(unsigned int step) {
        while (DemoStep < step)
            Demo();
    }
};

void ExpectPoint(const Point& p, double x, double y, double z, const char* name) {
    EXPECT_NEAR(p.x, x, Drift) << name;
    EXPECT_NEAR(p.y, y, Drift) << name;
    EXPECT_NEAR(p.z, z, Drift) << name;
}

TEST_F(DemoTest, FirstFrameRestoresTheDefaultScene) {
    Start();
    AR = Point(99, 99, 99);
    Demo();
    ExpectPoint(A, 0, 5, 0, "A");
    ExpectPoint(B, -5, -5, 0, "B");
    ExpectPoint(C, 5, -5, 0, "C");
    ExpectPoint(Q, 5, -6, 0, "Q");
    ExpectPoint(R, -5, -6, 0, "R");
    EXPECT_EQ(xangle, 0);
    EXPECT_EQ(yangle, 0);
    EXPECT_EQ(fxangle, 0.0);
    EXPECT_EQ(fyangle, 0.0);
    EXPECT_EQ(DemoStep, 1u);
    EXPECT_EQ(DemoCount, 0);
    EXPECT_EQ(DemoOn, 1);
    ExpectPoint(AR, 0, 5, 0, "AR, refreshed");
}

TEST_F(DemoTest, DrivenAngleFollowsItsAccumulator) {
    Start();
    Demo();
    Demo();
    EXPECT_EQ(yangle, 360) << "0.109 cuts to 0, which wraps to 360";
    EXPECT_EQ(xangle, 0);
    Demo();
    EXPECT_EQ(yangle, 1) << "0.218 - 360 cuts to -359";
    for (int frame = 3; frame <= 3300; frame++) {
        Demo();
        if (fyangle >= 2) {
            // From here on the angle is the accumulator's whole part.
            EXPECT_EQ(yangle, static_cast<int>(fyangle)) << "update " << frame;
        } else {
            EXPECT_EQ(yangle, 1) << "update " << frame;
        }
        if (HasFailure())
            break;
    }
}

TEST_F(DemoTest, PhaseOneEndsAtHalfBelowTheOriginInItsLastFrame) {
    Start();
    Run(1 + 3299);
    EXPECT_EQ(DemoStep, 1u);
    EXPECT_EQ(DemoCount, 3299);
    Demo();
    EXPECT_EQ(DemoStep, 2u) << "the 3300th update and the switch share a frame";
    EXPECT_EQ(DemoCount, 0);
    ExpectPoint(Q, 5, -0.5, 0, "Q");
    ExpectPoint(R, -5, -0.5, 0, "R");
    EXPECT_NEAR(fyangle, 360, Drift);
    EXPECT_EQ(fxangle, 0.0);
}

// Where the segment stands and what the accumulators hold at the end of
// each phase, for the default scene and no input during the run.
struct PhaseEnd {
    unsigned int step; // the phase that has just ended
    Point q, r;
    double fx, fy;
};

const PhaseEnd PhaseEnds[] = {
    {1, Point(5, -0.5, 0), Point(-5, -0.5, 0), 0, 360},
    {2, Point(5, 5, 0), Point(-5, 5, 0), 360, 360},
    {3, Point(0, -0.5, 6), Point(0, -0.5, -6), 360, 720},
    {4, Point(-5.5, -0.5, 6), Point(-5.5, -0.5, -6), 720, 720},
    {5, Point(0, -0.5, 6), Point(0, -0.5, -6), 720, 1080},
    {6, Point(-5, -1 - 3200 * Step, 0), Point(5, -1 - 3200 * Step, 0), 1080, 1080},
};

TEST_F(DemoTest, RunsItsSevenPhasesInNineteenThousandSevenHundredAndOneFrames) {
    Start();
    int frames = 0;
    for (const PhaseEnd& end : PhaseEnds) {
        while (DemoStep <= end.step && frames < TotalFrames) {
            Demo();
            frames++;
        }
        SCOPED_TRACE("after phase " + std::to_string(end.step));
        EXPECT_EQ(DemoStep, end.step + 1);
        EXPECT_EQ(DemoCount, 0);
        ExpectPoint(Q, end.q.x, end.q.y, end.q.z, "Q");
        ExpectPoint(R, end.r.x, end.r.y, end.r.z, "R");
        EXPECT_NEAR(fxangle, end.fx, Drift);
        EXPECT_NEAR(fyangle, end.fy, Drift);
    }
    EXPECT_EQ(frames, TotalFrames);
    EXPECT_EQ(DemoStep, 7u);
    EXPECT_EQ(DemoOn, 1) << "the finished sequence stays on until B";
    // The third turn of each axis leaves its angle one turn above 1..360.
    EXPECT_NEAR(xangle, 720, 1);
    EXPECT_NEAR(yangle, 720, 1);
    ExpectPoint(A, 0, 5, 0, "A");
    ExpectPoint(B, -5, -5, 0, "B");
    ExpectPoint(C, 5, -5, 0, "C");
}

TEST_F(DemoTest, DoesNothingOnceFinished) {
    for (unsigned int step : {7u, 8u, 1000u}) {
        DemoOn = 1;
        DemoStep = step;
        DemoCount = 12;
        xangle = 719;
        yangle = 720;
        fxangle = 1079.9;
        fyangle = 1080.1;
        Q = Point(1, 2, 3);
        QR = Point(99, 99, 99);
        Run(5);
        EXPECT_EQ(DemoStep, step);
        EXPECT_EQ(DemoCount, 12);
        EXPECT_EQ(xangle, 719);
        EXPECT_EQ(yangle, 720);
        EXPECT_EQ(fxangle, 1079.9);
        EXPECT_EQ(fyangle, 1080.1);
        EXPECT_EQ(Q.x, 1.0);
        EXPECT_EQ(QR.x, 99.0) << "no refresh either";
    }
}

TEST_F(DemoTest, PhaseThreeStandsTheSegmentOnTheCurrentApex) {
    Start();
    RunToPhase(3);
    ASSERT_EQ(DemoCount, 0);
    A = Point(1.5, 2.25, 0.5); // moved by keys during the run
    Demo();
    ExpectPoint(Q, 1.5, 2.25 - Step, 6.5, "Q");
    ExpectPoint(R, 1.5, 2.25 - Step, -5.5, "R");
    Demo();
    ExpectPoint(Q, 1.5, 2.25 - 2 * Step, 6.5, "Q on the second update");
    ExpectPoint(A, 1.5, 2.25, 0.5, "A is not moved");
}

TEST_F(DemoTest, PhaseSixLaysTheSegmentAcrossFromTheCurrentBaseCorners) {
    Start();
    RunToPhase(6);
    ASSERT_EQ(DemoCount, 0);
    B = Point(-4, -5.5, 1);
    C = Point(6, -4.5, -1);
    Demo();
    ExpectPoint(Q, -4, -1.5 - Step, 1, "Q");
    ExpectPoint(R, 6, -0.5 - Step, -1, "R");
    EXPECT_NEAR(fxangle, 720 + 0.1125, Drift);
}

TEST_F(DemoTest, BStopsTheRunWhereItIsAndBAgainStartsOver) {
    Start();
    Run(5000); // into phase 2
    ASSERT_EQ(DemoStep, 2u);
    const Point q = Q;
    const int x = xangle, y = yangle;

    KeypressHandler('B', glfw2::GLFW_PRESS);
    EXPECT_EQ(DemoOn, 0);
    EXPECT_EQ(DemoStep, 0u);
    EXPECT_EQ(DemoCount, 0);
    EXPECT_EQ(Q.y, q.y) << "switching off leaves the scene";
    EXPECT_EQ(xangle, x);
    EXPECT_EQ(yangle, y);

    KeypressHandler('B', glfw2::GLFW_PRESS);
    EXPECT_EQ(DemoOn, 1);
    Demo();
    EXPECT_EQ(DemoStep, 1u);
    ExpectPoint(Q, 5, -6, 0, "Q");
    EXPECT_EQ(xangle, 0);
    EXPECT_EQ(yangle, 0);
    EXPECT_EQ(fxangle, 0.0);
    Demo();
    ExpectPoint(Q, 5, -6 + Step, 0, "Q after the first update");
}

// Running from B's press through the last update of phase 6, not while it
// stands still at the end, nor once stopped; StopDemo is B's stop.
TEST_F(DemoTest, RunsUntilItsLastUpdateAndStopsAsBStopsIt) {
    Start();
    EXPECT_TRUE(DemoRunning()) << "on, before its first frame";
    Run(TotalFrames - 1);
    EXPECT_TRUE(DemoRunning()) << "one update of phase 6 to go";
    Run(1);
    EXPECT_FALSE(DemoRunning()) << "past its last phase";
    EXPECT_EQ(DemoOn, 1);

    Start();
    Run(5000);
    const Point q = Q;
    StopDemo();
    EXPECT_FALSE(DemoRunning());
    EXPECT_EQ(DemoOn, 0);
    EXPECT_EQ(DemoStep, 0u);
    EXPECT_EQ(DemoCount, 0);
    EXPECT_EQ(Q.y, q.y) << "stopping leaves the scene";
    KeypressHandler('B', glfw2::GLFW_PRESS);
    EXPECT_TRUE(DemoRunning()) << "B after a stop starts it again";
}

TEST_F(DemoTest, KeyTurnOfTheDrivenAngleIsPulledBackNextFrame) {
    Start();
    Run(1 + 1000); // in phase 1, which drives yangle
    const int driven = yangle;
    for (int i = 0; i < 5; i++)
        KeypressHandler(glfw2::GLFW_KEY_RIGHT, glfw2::GLFW_PRESS);
    KeypressHandler(glfw2::GLFW_KEY_DOWN, glfw2::GLFW_PRESS);
    EXPECT_EQ(yangle, driven + 10);
    Demo();
    EXPECT_NEAR(yangle, driven, 1);
    EXPECT_EQ(xangle, 2) << "the other angle keeps the key's turn";
}

} // namespace
