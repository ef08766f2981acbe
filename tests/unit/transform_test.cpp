// The rotation transforms: the wrap of ChangeAngle, the display copy that
// RefreshRotation makes from the two angles (X first, then Y, in single
// precision, with the small terms that the degree factor leaves at 90 and
// 360 degrees), a rotation about an axis away from the origin, and a
// translation applied to a point.
#include "seminarski.h"

#include "scene_guard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// --- ChangeAngle ------------------------------------------------------------------

struct AngleCase {
    int before, step, after;
};

const AngleCase AngleCases[] = {
    {0, 2, 2},    {0, -2, 358}, {0, 0, 360},    {358, 2, 360},   {359, 2, 1},  {360, 2, 2},
    {2, -2, 360}, {1, -2, 359}, {360, -359, 1}, {360, 360, 360}, {0, -360, 0}, {360, 361, 361},
};

class ChangeAngleTable : public ::testing::TestWithParam<AngleCase> {};

TEST_P(ChangeAngleTable, WrapsOnceEachWay) {
    const AngleCase& c = GetParam();
    int angle = c.before;
    ChangeAngle(&angle, c.step);
    EXPECT_EQ(angle, c.after) << c.before << " + " << c.step;
}

INSTANTIATE_TEST_SUITE_P(Transform, ChangeAngleTable, ::testing::ValuesIn(AngleCases));

// --- Display copies ----------------------------------------------------------------

class DisplayCopy : public SceneTest {};

TEST_F(DisplayCopy, AtZeroDegreesIsThePointRoundedToSinglePrecision) {
    xangle = 0;
    yangle = 0;
    Point copy(9, 9, 9);
    RefreshRotation(&copy, Point(0.1, 0.2, 0.3));
    EXPECT_EQ(copy.x, 0.10000000149011612);
    EXPECT_EQ(copy.y, 0.20000000298023224);
    EXPECT_EQ(copy.z, 0.30000001192092896);
}

// The degree factor is a little below pi / 180, so cos 90 and sin 360 are
// not 0 but these, to the digits given.
constexpr double Cos90 = 1.79490e-9;
constexpr double Sin360 = -7.17959e-9;

struct RotationCase {
    const char* name;
    int xangle, yangle;
    Point point;
    Point expected;
};

const RotationCase RotationCases[] = {
    {"X90", 90, 0, Point(0, 1, 0), Point(0, Cos90, 1)},
    {"Y90", 0, 90, Point(1, 0, 0), Point(Cos90, 0, -1)},
    // X comes first: Y then X would leave the point near (0, 0, 1).
    {"X90ThenY90", 90, 90, Point(0, 1, 0), Point(1, Cos90, Cos90)},
    {"X360", 360, 0, Point(0, 1, 0), Point(0, 1, Sin360)},
    {"Y360", 0, 360, Point(0, 0, 1), Point(Sin360, 0, 1)},
};

class DisplayCopyAt : public SceneTest, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(DisplayCopyAt, KeepsTheTermsTheDegreeFactorLeaves) {
    const RotationCase& c = GetParam();
    xangle = c.xangle;
    yangle = c.yangle;
    Point copy(9, 9, 9);
    RefreshRotation(&copy, c.point);
    // Ones come out exactly; 1e-12 tells a term of about 1e-9 from 0 and
    // checks its sign and its first digits.
    const double actual[] = {copy.x, copy.y, copy.z};
    const double expected[] = {c.expected.x, c.expected.y, c.expected.z};
    for (int i = 0; i < 3; i++) {
        if (std::fabs(expected[i]) == 1) {
            EXPECT_EQ(actual[i], expected[i]) << "coordinate " << i;
        } else {
            EXPECT_NEAR(actual[i], expected[i], 1e-12) << "coordinate " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Transform, DisplayCopyAt, ::testing::ValuesIn(RotationCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DisplayCopy, ReadsTheAnglesAtTheCall) {
    Point copy;
    xangle = 0;
    yangle = 0;
    RefreshRotation(&copy, Point(0, 1, 0));
    EXPECT_EQ(copy.z, 0.0);
    xangle = 90;
    RefreshRotation(&copy, Point(0, 1, 0));
    EXPECT_EQ(copy.z, 1.0);
}

// --- Matrices with a centre and a translation ---------------------------------------

TEST(Transform, RotationAboutAnOffAxisCentreMovesColumnThree) {
    Matrica m = RotacijaX(Point(1, 2, 3), 90 * DegreeFactor);
    EXPECT_EQ(m(0, 3), 0.0f);
    EXPECT_EQ(m(1, 3), 5.0f);
    EXPECT_EQ(m(2, 3), 1.0f);
    EXPECT_EQ(m(3, 3), 1.0f);
    // The upper-left block is the rotation core whatever the centre.
    EXPECT_EQ(m(0, 0), 1.0f);
    EXPECT_EQ(m(1, 2), -1.0f);
    EXPECT_EQ(m(2, 1), 1.0f);
    EXPECT_NEAR(m(1, 1), Cos90, 1e-12);
    EXPECT_NEAR(m(2, 2), Cos90, 1e-12);
    for (int y = 0; y < 3; y++)
        EXPECT_EQ(m(3, y), 0.0f);
}

TEST(Transform, TranslationMovesTheOriginToItsOffset) {
    const Point p = Transformisi(Translacija(Point(1, 2, 3)), Point(0, 0, 0));
    EXPECT_EQ(p.x, 1.0);
    EXPECT_EQ(p.y, 2.0);
    EXPECT_EQ(p.z, 3.0);
}

} // namespace
