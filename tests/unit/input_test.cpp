// Keyboard and mouse input without a window: the key table with its angle
// wrap and its moves through Links[Index], the keys and actions that must be
// ignored, the pixel conversion and the cursor's clamp at the window's edges,
// and the selection of a point by a click on its handle, for the window size
// of this build (WindowWidth x WindowHeight).
#include "seminarski.h"
#include "glfw2.h"

#include "point_checks.h"
#include "scene_guard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int W = WindowWidth;
constexpr int H = WindowHeight;

// Base of the tests below: the links are set up as the program sets them,
// and the display copies and markers can be spoiled (point_checks.h) to see
// whether a handler refreshed them.
class InputTest : public SceneTest {
  protected:
    void SetUp() override { SetupLinks(); }

    // Whether the outputs are what a refresh of the current scene writes.
    static bool Refreshed() {
        Point now[OutputCount];
        for (int i = 0; i < OutputCount; i++)
            now[i] = *Outputs()[i];
        RefreshSystem();
        for (int i = 0; i < OutputCount; i++) {
            const Point& p = *Outputs()[i];
            if (p.x != now[i].x || p.y != now[i].y || p.z != now[i].z)
                return false;
        }
        return true;
    }
};

// --- The key table -------------------------------------------------------------------

struct KeyCase {
    const char* name;
    int key;
    int xangle, yangle; // after the key, from 100 and 200
    double dx, dy, dz;  // move of the selected point
    bool togglesDemo;
};

const KeyCase KeyCases[] = {
    {"Up", glfw2::GLFW_KEY_UP, 98, 200, 0, 0, 0, false},
    {"Down", glfw2::GLFW_KEY_DOWN, 102, 200, 0, 0, 0, false},
    {"Left", glfw2::GLFW_KEY_LEFT, 100, 198, 0, 0, 0, false},
    {"Right", glfw2::GLFW_KEY_RIGHT, 100, 202, 0, 0, 0, false},
    {"Q", 'Q', 100, 200, 0.1, 0, 0, false},
    {"A", 'A', 100, 200, -0.1, 0, 0, false},
    {"W", 'W', 100, 200, 0, 0.1, 0, false},
    {"S", 'S', 100, 200, 0, -0.1, 0, false},
    {"E", 'E', 100, 200, 0, 0, 0.1, false},
    {"D", 'D', 100, 200, 0, 0, -0.1, false},
    {"B", 'B', 100, 200, 0, 0, 0, true},
};

TEST(KeyCodes, AreTheVersionTwoCodes) {
    EXPECT_EQ(glfw2::GLFW_KEY_UP, 283);
    EXPECT_EQ(glfw2::GLFW_KEY_DOWN, 284);
    EXPECT_EQ(glfw2::GLFW_KEY_LEFT, 285);
    EXPECT_EQ(glfw2::GLFW_KEY_RIGHT, 286);
}

class KeyTable : public InputTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTable, PressActsAndRefreshes) {
    const KeyCase& c = GetParam();
    xangle = 100;
    yangle = 200;
    A = Point(0.25, 4.5, -0.75);
    R = Point(-4.2, -6.1, 1.3);
    Index = 3; // R, through Links
    DemoOn = 0;
    DemoCount = 17;
    DemoStep = 4;
    const Point a = A, b = B, c0 = C, q = Q, r = R;
    SpoilOutputs();

    KeypressHandler(c.key, glfw2::GLFW_PRESS);

    EXPECT_EQ(xangle, c.xangle);
    EXPECT_EQ(yangle, c.yangle);
    ExpectPoint(R, Point(r.x + c.dx, r.y + c.dy, r.z + c.dz), "R, the selected point");
    ExpectPoint(A, a, "A");
    ExpectPoint(B, b, "B");
    ExpectPoint(C, c0, "C");
    ExpectPoint(Q, q, "Q");
    EXPECT_EQ(Index, 3);
    if (c.togglesDemo) {
        EXPECT_EQ(DemoOn, 1);
        EXPECT_EQ(DemoCount, 0);
        EXPECT_EQ(DemoStep, 0u);
    } else {
        EXPECT_EQ(DemoOn, 0);
        EXPECT_EQ(DemoCount, 17);
        EXPECT_EQ(DemoStep, 4u);
    }
    EXPECT_TRUE(Refreshed()) << "the key did not refresh the display copies";
}

TEST_P(KeyTable, OnlyAPressActs) {
    const KeyCase& c = GetParam();
    xangle = 100;
    yangle = 200;
    DemoCount = 17;
    DemoStep = 4;
    const Point a = A;
    for (int action : {glfw2::GLFW_RELEASE, 2, -1}) {
        SpoilOutputs();
        KeypressHandler(c.key, action);
        EXPECT_EQ(xangle, 100) << "action " << action;
        EXPECT_EQ(yangle, 200) << "action " << action;
        ExpectPoint(A, a, "A");
        EXPECT_EQ(DemoOn, 0) << "action " << action;
        EXPECT_EQ(DemoCount, 17) << "action " << action;
        EXPECT_EQ(DemoStep, 4u) << "action " << action;
        EXPECT_TRUE(OutputsStillSpoiled()) << "action " << action;
    }
}

INSTANTIATE_TEST_SUITE_P(Input, KeyTable, ::testing::ValuesIn(KeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, KeysOutsideTheTableDoNothing) {
    // Lowercase letters never arrive from the layer, so they are not keys
    // of the table either; Escape is handled by the frame loop.
    const int others[] = {'q',
                          'w',
                          'b',
                          'Z',
                          'C',
                          '1',
                          ' ',
                          glfw2::GLFW_KEY_ESC,
                          glfw2::GLFW_KEY_UP - 1,
                          glfw2::GLFW_KEY_RIGHT + 1,
                          0,
                          -1};
    xangle = 100;
    yangle = 200;
    const Point a = A;
    for (int key : others) {
        SpoilOutputs();
        KeypressHandler(key, glfw2::GLFW_PRESS);
        EXPECT_EQ(xangle, 100) << "key " << key;
        EXPECT_EQ(yangle, 200) << "key " << key;
        ExpectPoint(A, a, "A");
        EXPECT_EQ(DemoOn, 0) << "key " << key;
        EXPECT_TRUE(OutputsStillSpoiled()) << "key " << key << " refreshed the display copies";
    }
}

struct WrapCase {
    const char* name;
    int key;
    int* angle;
    int before, after;
};

const WrapCase WrapCases[] = {
    {"LeftAt2", glfw2::GLFW_KEY_LEFT, &yangle, 2, 360},
    {"RightAt360", glfw2::GLFW_KEY_RIGHT, &yangle, 360, 2},
    {"DownAt358", glfw2::GLFW_KEY_DOWN, &xangle, 358, 360},
    {"UpAt2", glfw2::GLFW_KEY_UP, &xangle, 2, 360},
    {"UpAt360", glfw2::GLFW_KEY_UP, &xangle, 360, 358},
    {"RightAt359", glfw2::GLFW_KEY_RIGHT, &yangle, 359, 1},
    // After the demonstration an angle may stand above one turn.
    {"LeftAt720", glfw2::GLFW_KEY_LEFT, &yangle, 720, 358},
    {"RightAt720", glfw2::GLFW_KEY_RIGHT, &yangle, 720, 362},
};

class AngleWrap : public InputTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(AngleWrap, StaysInOneToThreeSixty) {
    const WrapCase& c = GetParam();
    *c.angle = c.before;
    KeypressHandler(c.key, glfw2::GLFW_PRESS);
    EXPECT_EQ(*c.angle, c.after);
}

INSTANTIATE_TEST_SUITE_P(Input, AngleWrap, ::testing::ValuesIn(WrapCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, MovementKeysMoveThePointSelectedAtTheMoment) {
    Point* const expected[] = {&A, &B, &C, &R, &Q};
    for (int i = 0; i < 5; i++) {
        Index = i;
        const double before = expected[i]->y;
        KeypressHandler('W', glfw2::GLFW_PRESS);
        EXPECT_EQ(expected[i]->y, before + 0.1) << "Index " << i;
    }
    // Repeated presses add up in double precision, in place.
    Index = 0;
    A = Point(0, 5, 0);
    for (int i = 0; i < 3; i++)
        KeypressHandler('E', glfw2::GLFW_PRESS);
    EXPECT_EQ(A.z, 0.1 + 0.1 + 0.1);
}

TEST_F(InputTest, BSwitchesTheDemonstrationAndLeavesTheScene) {
    A = Point(1, 2, 3);
    DemoCount = 250;
    DemoStep = 3;
    KeypressHandler('B', glfw2::GLFW_PRESS);
    EXPECT_EQ(DemoOn, 1);
    EXPECT_EQ(DemoCount, 0);
    EXPECT_EQ(DemoStep, 0u);
    DemoCount = 40;
    DemoStep = 5;
    KeypressHandler('B', glfw2::GLFW_PRESS);
    EXPECT_EQ(DemoOn, 0);
    EXPECT_EQ(DemoCount, 0);
    EXPECT_EQ(DemoStep, 0u);
    ExpectPoint(A, Point(1, 2, 3), "A");
    DemoOn = 5; // any nonzero value means on
    KeypressHandler('B', glfw2::GLFW_PRESS);
    EXPECT_EQ(DemoOn, 0);
}

// --- Pixels to overlay units -----------------------------------------------------------

TEST(PixelConversion, FallsLinearlyAcrossTheWindowAndRisesBeyondIt) {
    struct Case {
        int pixel;
        double inside; // 7.3 - 14.6 a / S while a <= S, 14.6 a / S - 7.3 beyond
    };
    for (int s : {W, H}) {
        const Case cases[] = {
            {0, 7.3},           {s / 4, 3.65},  {s / 2, 0},
            {3 * s / 4, -3.65}, {s, -7.3},      {s + 1, 14.6 * (s + 1) / s - 7.3},
            {2 * s, 21.9},      {-s / 2, 14.6}, {-1, 7.3 + 14.6 / s},
        };
        for (const Case& c : cases) {
            const double actual =
                s == W ? NormalizeXScreenCoordinate(c.pixel) : NormalizeYScreenCoordinate(c.pixel);
            EXPECT_NEAR(actual, c.inside, 1e-12) << (s == W ? "x " : "y ") << c.pixel;
        }
    }
}

struct CursorCase {
    const char* name;
    int x, y;
    double cursorX, cursorY;
};

const CursorCase CursorCases[] = {
    {"TopLeft", 0, 0, -7.3, 7.3},
    {"Centre", W / 2, H / 2, 0, 0},
    {"BottomRight", W, H, 7.3, -7.3},
    {"QuarterIn", W / 4, 3 * H / 4, -3.65, -3.65},
    {"BeyondRightAboveTop", W + 700, -50, 7.3, 7.3},
    {"BeyondLeftBelowBottom", -700, H + 1, -7.3, -7.3},
    {"FarOut", -100000, 100000, -7.3, -7.3},
};

class CursorPosition : public SceneTest, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(CursorPosition, IsClampedToTheWindow) {
    const CursorCase& c = GetParam();
    Cursor = Point(1, 1, 3);
    HR7 = SpoiledPoint;
    MouseMoveHandler(c.x, c.y);
    EXPECT_NEAR(Cursor.x, c.cursorX, 1e-12);
    EXPECT_NEAR(Cursor.y, c.cursorY, 1e-12);
    EXPECT_EQ(Cursor.z, 3.0);
    EXPECT_EQ(HR7.x, 99.0) << "the cursor does not refresh the scene";
}

INSTANTIATE_TEST_SUITE_P(Input, CursorPosition, ::testing::ValuesIn(CursorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Selection ------------------------------------------------------------------------------

struct Click {
    int x, y;
    int index; // A, B, C, R, Q
};

// The middle of each handle as the window shows it in this build.
const Click Clicks800[] = {{85, 362, 0}, {44, 444, 1}, {126, 444, 2}, {126, 486, 3}, {44, 486, 4}};
const Click Clicks1024[] = {
    {109, 463, 0}, {56, 568, 1}, {161, 568, 2}, {161, 622, 3}, {56, 622, 4}};

const Click* BuildClicks() {
    static_assert(W == 800 || W == 1024, "a click table for each window size");
    return W == 800 ? Clicks800 : Clicks1024;
}

TEST_F(InputTest, ClickOnAHandleSelectsItsPoint) {
    for (int i = 0; i < 5; i++) {
        const Click& c = BuildClicks()[i];
        Index = (c.index + 1) % 5;
        SpoilOutputs();
        LeftMouseClick(c.x, c.y);
        EXPECT_EQ(Index, c.index) << "click at (" << c.x << ", " << c.y << ")";
        EXPECT_TRUE(Refreshed());
    }
}

// The page's task locks points (LockedLinks): a click on a locked handle
// selects nothing, a move key leaves a locked point selected where it is,
// and B starts no demonstration; the others act as before.
TEST_F(InputTest, LockedPointsAreNeitherSelectedNorMoved) {
    LockedLinks = 1u << 3; // R
    const Click& locked = BuildClicks()[3];
    Index = 1;
    LeftMouseClick(locked.x, locked.y);
    EXPECT_EQ(Index, 1);
    LeftMouseClick(BuildClicks()[4].x, BuildClicks()[4].y);
    EXPECT_EQ(Index, 4);
    Index = 3;
    const Point before = *Links[3];
    KeypressHandler('Q', glfw2::GLFW_PRESS);
    EXPECT_EQ(Links[3]->x, before.x);
    KeypressHandler('B', glfw2::GLFW_PRESS);
    EXPECT_FALSE(DemoRunning());
    Index = 4;
    const double q = Links[4]->x;
    KeypressHandler('Q', glfw2::GLFW_PRESS);
    EXPECT_EQ(Links[4]->x, q + MoveStep);
    LockedLinks = 0;
    KeypressHandler('B', glfw2::GLFW_PRESS);
    EXPECT_TRUE(DemoRunning());
    KeypressHandler('B', glfw2::GLFW_PRESS);
}

TEST_F(InputTest, ClickBesideEveryHandleKeepsTheSelectionAndRefreshes) {
    Index = 2;
    SpoilOutputs();
    LeftMouseClick(W / 2, H / 2);
    EXPECT_EQ(Index, 2);
    EXPECT_TRUE(Refreshed());
}

TEST_F(InputTest, ClicksOutsideTheWindowNeverSelect) {
    for (int i = 0; i < 5; i++) {
        const Click& c = BuildClicks()[i];
        // Mirrors and shifts of a hit position that lie outside the window.
        struct Position {
            int x, y;
        };
        const Position outside[] = {
            {-c.x, c.y},    {c.x, -c.y},    {2 * W - c.x, c.y}, {c.x, 2 * H - c.y},
            {W + c.x, c.y}, {c.x, H + c.y}, {-1, c.y},          {c.x, -1},
            {W + 700, c.y}, {-700, c.y},    {c.x, H + 700},     {c.x, -700},
        };
        for (const Position& o : outside) {
            for (int start : {0, 4}) {
                Index = start;
                LeftMouseClick(o.x, o.y);
                EXPECT_EQ(Index, start) << "click at (" << o.x << ", " << o.y << ")";
            }
        }
    }
}

TEST(Selection, ProbeMustLieStrictlyWithinTheRadius) {
    // Centres where c + 0.4 - c is exactly 0.4, so the probe lies exactly on
    // the circle; the centre's z (the overlay depth) plays no part.
    const Point centres[] = {Point(0, 0, 3), Point(0.5, -0.5, 3), Point(-0.25, 0.25, 3)};
    for (const Point& centre : centres) {
        for (double d : {0.4, -0.4}) {
            // IsPointInCircle mirrors the probe's x first.
            const Point alongX(-(centre.x + d), centre.y, 0);
            const Point alongY(-centre.x, centre.y + d, 0);
            ASSERT_EQ((centre.x + d) - centre.x, d);
            ASSERT_EQ((centre.y + d) - centre.y, d);
            EXPECT_FALSE(IsPointInCircle(alongX, centre, 0.4)) << centre.x << " " << d;
            EXPECT_FALSE(IsPointInCircle(alongY, centre, 0.4)) << centre.y << " " << d;
        }
    }
    // 0.39 from each handle in every direction is a hit, although outside
    // the drawn disc of radius 0.2; 0.41 is not.
    for (const Point* handle : {&H1, &H2, &H3, &H4, &H5}) {
        for (double d : {0.39, -0.39, 0.41, -0.41}) {
            const bool hit = d == 0.39 || d == -0.39;
            EXPECT_EQ(IsPointInCircle(Point(-(handle->x + d), handle->y, 0), *handle, 0.4), hit)
                << "x offset " << d << " from (" << handle->x << ", " << handle->y << ")";
            EXPECT_EQ(IsPointInCircle(Point(-handle->x, handle->y + d, 0), *handle, 0.4), hit)
                << "y offset " << d << " from (" << handle->x << ", " << handle->y << ")";
        }
    }
}

TEST(Selection, ProbeFromTheWindowIsUnmirrored) {
    const Point p = PointFromWindow(0, 0);
    EXPECT_EQ(p.x, 7.3) << "x is mirrored by IsPointInCircle, not here";
    EXPECT_EQ(p.y, 7.3);
    EXPECT_EQ(p.z, 0.0);
}

// Without a window the layer's position is (0, 0), where no handle lies; a
// left press still runs the click there and so refreshes the scene.
TEST_F(InputTest, OnlyALeftPressClicks) {
    struct Event {
        int button, action;
    };
    const Event ignored[] = {{1, 1}, {2, 1}, {0, 0}, {1, 0}, {2, 0}};
    for (const Event& e : ignored) {
        Index = 1;
        SpoilOutputs();
        MouseClickHandler(e.button, e.action);
        EXPECT_EQ(Index, 1);
        EXPECT_TRUE(OutputsStillSpoiled()) << "button " << e.button << " action " << e.action;
    }
    SpoilOutputs();
    MouseClickHandler(glfw2::GLFW_MOUSE_BUTTON_LEFT, glfw2::GLFW_PRESS);
    EXPECT_EQ(Index, 1);
    EXPECT_TRUE(Refreshed()) << "a left press did not reach LeftMouseClick";
}

} // namespace
