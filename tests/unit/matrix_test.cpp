// The matrix class: construction to zeros, checked element access, the
// product with its rounding after every term, the storage blocks (counted by
// the array forms of operator new and delete, replaced below for this binary)
// and the three consistency checks, which must stop the program with the
// standard assertion report naming the condition and the header (the line
// too, but any line: a comment added to the header moves it).
#include "matrica.h"
#include "seminarski.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>

namespace {

// A record of the blocks obtained and released through new[] / delete[]
// while recording is on. Released blocks are matched against the live ones,
// so a block released twice, or one that was never obtained while recording,
// shows up as a stray release.
struct BlockLog {
    static constexpr int Capacity = 64;
    bool recording = false;
    bool overflow = false;
    int obtained = 0;
    int released = 0;
    int stray = 0;
    void* obtainedBlocks[Capacity];
    std::size_t obtainedSizes[Capacity];
    void* releasedBlocks[Capacity];
    void* live[Capacity];
    int liveCount = 0;

    void Obtain(void* p, std::size_t size) {
        if (obtained < Capacity && liveCount < Capacity) {
            obtainedBlocks[obtained] = p;
            obtainedSizes[obtained] = size;
            live[liveCount++] = p;
        } else {
            overflow = true;
        }
        obtained++;
    }
    void Release(void* p) {
        if (released < Capacity)
            releasedBlocks[released] = p;
        else
            overflow = true;
        released++;
        for (int i = 0; i < liveCount; i++) {
            if (live[i] == p) {
                live[i] = live[--liveCount];
                return;
            }
        }
        stray++;
    }
};

BlockLog blocks;

// Records the blocks of everything done while it exists.
class Recording {
  public:
    Recording() {
        blocks = BlockLog();
        blocks.recording = true;
    }
    ~Recording() { blocks.recording = false; }
};

} // namespace

void* operator new[](std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    if (blocks.recording)
        blocks.Obtain(p, size);
    return p;
}

void operator delete[](void* p) noexcept {
    if (p != nullptr && blocks.recording)
        blocks.Release(p);
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept { operator delete[](p); }

namespace {

void ExpectAllZero(Matrica& m) {
    for (int x = 0; x < m.dx; x++) {
        for (int y = 0; y < m.dy; y++) {
            EXPECT_EQ(m(x, y), 0.0f) << "(" << x << ", " << y << ")";
            EXPECT_FALSE(std::signbit(m(x, y))) << "(" << x << ", " << y << ") is -0";
        }
    }
}

TEST(Matrix, NewMatricesHoldPositiveZeros) {
    Matrica column(4, 1);
    EXPECT_EQ(column.dx, 4);
    EXPECT_EQ(column.dy, 1);
    ExpectAllZero(column);

    Matrica square(4, 4);
    EXPECT_EQ(square.dx, 4);
    EXPECT_EQ(square.dy, 4);
    ExpectAllZero(square);
}

TEST(Matrix, WrittenElementReadsBackAndTouchesNoOther) {
    Matrica m(4, 4);
    m(2, 3) = 0.1f;
    for (int x = 0; x < 4; x++)
        for (int y = 0; y < 4; y++)
            EXPECT_EQ(m(x, y), x == 2 && y == 3 ? 0.1f : 0.0f) << "(" << x << ", " << y << ")";
    EXPECT_EQ(m.elementi[2][3], 0.1f) << "element (2, 3) is entry 3 of row 2";
}

Matrica Filled(int rows, int columns, const float* values) {
    Matrica m(rows, columns);
    for (int x = 0; x < rows; x++)
        for (int y = 0; y < columns; y++)
            m(x, y) = values[x * columns + y];
    return m;
}

Matrica Identity() {
    Matrica m(4, 4);
    for (int i = 0; i < 4; i++)
        m(i, i) = 1;
    return m;
}

TEST(Matrix, ProductHasTheRowsOfTheLeftAndTheColumnsOfTheRight) {
    const float left[] = {1, 2, 3, 4, 5, 6};
    const float right[] = {7, 8, 9, 10, 11, 12};
    Matrica m1 = Filled(2, 3, left);
    Matrica m2 = Filled(3, 2, right);
    Matrica p = m1 * m2;
    ASSERT_EQ(p.dx, 2);
    ASSERT_EQ(p.dy, 2);
    EXPECT_EQ(p(0, 0), 58.0f);
    EXPECT_EQ(p(0, 1), 64.0f);
    EXPECT_EQ(p(1, 0), 139.0f);
    EXPECT_EQ(p(1, 1), 154.0f);
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(m1(i / 3, i % 3), left[i]) << "left operand changed";
        EXPECT_EQ(m2(i / 2, i % 2), right[i]) << "right operand changed";
    }

    Matrica outer = m2 * m1; // 3x2 times 2x3
    EXPECT_EQ(outer.dx, 3);
    EXPECT_EQ(outer.dy, 3);

    Matrica square(4, 4), column(4, 1);
    Matrica applied = square * column;
    EXPECT_EQ(applied.dx, 4);
    EXPECT_EQ(applied.dy, 1);
    Matrica composed = square * square;
    EXPECT_EQ(composed.dx, 4);
    EXPECT_EQ(composed.dy, 4);
}

// Values that no rounding would leave alone: thirds, a subnormal, the
// largest magnitudes, negative and tiny numbers.
const float Awkward[16] = {1.0f / 3,  -0.1f,  3.0e38f,  -7.0e-39f, 16777215.0f, 2.5f,
                           -1.0e-30f, 0.7f,   -3.0e38f, 1.0e-45f,  123.456f,    -1.0f / 7,
                           9.99e20f,  -0.25f, 1.0f,     -65504.5f};

TEST(Matrix, IdentityProductsAreExactOnBothSides) {
    Matrica identity = Identity();
    Matrica m = Filled(4, 4, Awkward);
    Matrica left = identity * m;
    Matrica right = m * identity;
    for (int x = 0; x < 4; x++) {
        for (int y = 0; y < 4; y++) {
            EXPECT_EQ(left(x, y), Awkward[x * 4 + y]) << "I * M at (" << x << ", " << y << ")";
            EXPECT_EQ(right(x, y), Awkward[x * 4 + y]) << "M * I at (" << x << ", " << y << ")";
        }
    }

    Matrica v = Filled(4, 1, Awkward + 4);
    Matrica applied = identity * v;
    for (int x = 0; x < 4; x++)
        EXPECT_EQ(applied(x, 0), Awkward[4 + x]) << "I * v at row " << x;
}

// The running sum is the single-precision element itself: each term is
// added to it and the sum is rounded back at once, in increasing k.
struct RoundingCase {
    const char* name;
    float column[3];
    float expected;
};

const float Half = std::ldexp(1.0f, -24); // half a unit in the last place of 1

const RoundingCase RoundingCases[] = {
    // 1 + 2^-24 rounds back to 1 (to even) twice; one rounding at the end
    // would give 1 + 2^-23.
    {"LargeTermFirst", {1, Half, Half}, 1.0f},
    // 2^-24 + 2^-24 is 2^-23 exactly, which 1 then keeps.
    {"SmallTermsFirst", {Half, Half, 1}, 1.0f + 2 * Half},
};

class ProductRounding : public ::testing::TestWithParam<RoundingCase> {};

TEST_P(ProductRounding, RoundsAfterEveryTerm) {
    const RoundingCase& c = GetParam();
    const float ones[] = {1, 1, 1};
    Matrica row = Filled(1, 3, ones);
    Matrica column = Filled(3, 1, c.column);
    Matrica p = row * column;
    ASSERT_EQ(p.dx, 1);
    ASSERT_EQ(p.dy, 1);
    EXPECT_EQ(p(0, 0), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Matrix, ProductRounding, ::testing::ValuesIn(RoundingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The table of row pointers first, then one block per row in row order; on
// the end the rows in row order, then the table.
void ExpectBlocksOf(int rows, int columns) {
    {
        Recording recording;
        Matrica m(rows, columns);
    }
    ASSERT_FALSE(blocks.overflow);
    ASSERT_EQ(blocks.obtained, rows + 1);
    ASSERT_EQ(blocks.released, rows + 1);
    EXPECT_EQ(blocks.stray, 0);
    EXPECT_EQ(blocks.liveCount, 0);
    EXPECT_EQ(blocks.obtainedSizes[0], rows * sizeof(float*)) << "the table comes first";
    for (int x = 1; x <= rows; x++)
        EXPECT_EQ(blocks.obtainedSizes[x], columns * sizeof(float)) << "block " << x;
    for (int x = 0; x < rows; x++)
        EXPECT_EQ(blocks.releasedBlocks[x], blocks.obtainedBlocks[x + 1]) << "row " << x;
    EXPECT_EQ(blocks.releasedBlocks[rows], blocks.obtainedBlocks[0]) << "the table goes last";
}

TEST(MatrixStorage, SquareMatrixHasFiveBlocksEachReleasedOnce) { ExpectBlocksOf(4, 4); }

TEST(MatrixStorage, ColumnHasFiveBlocksEachReleasedOnce) { ExpectBlocksOf(4, 1); }

TEST(MatrixStorage, MovedMatrixHandsItsBlocksOver) {
    {
        Recording recording;
        Matrica first(4, 4);
        first(1, 2) = 5;
        Matrica second(std::move(first));
        EXPECT_EQ(second(1, 2), 5.0f);
    }
    EXPECT_EQ(blocks.obtained, 5);
    EXPECT_EQ(blocks.released, 5);
    EXPECT_EQ(blocks.stray, 0);
}

TEST(MatrixStorage, RotationPassedToTransformisiIsReleasedExactlyOnce) {
    Point turned;
    {
        Recording recording;
        turned = Transformisi(RotacijaX(Point(0, 0, 0), 0.5), Point(0, 1, 0));
    }
    ASSERT_FALSE(blocks.overflow);
    // RotacijaX makes five 4x4 matrices (core, two translations, two
    // products) and Transformisi two columns; none is copied on the way.
    EXPECT_EQ(blocks.obtained, 7 * 5);
    EXPECT_EQ(blocks.released, blocks.obtained);
    EXPECT_EQ(blocks.stray, 0) << "a block was released twice";
    EXPECT_EQ(blocks.liveCount, 0) << "a block was never released";
    EXPECT_NEAR(turned.y, std::cos(0.5), 1e-7) << "the rotation still arrived";
}

// --- The consistency checks ----------------------------------------------------

struct AccessCase {
    int x, y;
    const char* report;
};

const char* const RowCheck = "matrica\\.h:.*Assertion `x >= 0 && x < dx' failed";
const char* const ColumnCheck = "matrica\\.h:.*Assertion `y >= 0 && y < dy' failed";

const AccessCase AccessCases[] = {
    {4, 0, RowCheck},    {-1, 0, RowCheck},
    {5, 5, RowCheck}, // both out of range: the row is checked first
    {0, 4, ColumnCheck}, {0, -1, ColumnCheck},
};

class MatrixDeathTest : public ::testing::TestWithParam<AccessCase> {};

TEST_P(MatrixDeathTest, OutOfRangeAccessStops) {
    const AccessCase& c = GetParam();
    EXPECT_DEATH(
        {
            Matrica m(4, 4);
            m(c.x, c.y) = 1;
        },
        c.report);
}

INSTANTIATE_TEST_SUITE_P(Matrix, MatrixDeathTest, ::testing::ValuesIn(AccessCases),
                         [](const auto& info) {
                             auto name = [](int v) {
                                 return v < 0 ? "m" + std::to_string(-v) : std::to_string(v);
                             };
                             return name(info.param.x) + "_" + name(info.param.y);
                         });

TEST(MatrixProductDeathTest, MismatchedShapesStop) {
    EXPECT_DEATH(
        {
            Matrica column(4, 1);
            Matrica square(4, 4);
            Matrica p = column * square;
        },
        "matrica\\.h:.*Assertion `m1\\.dy == m2\\.dx' failed");
}

} // namespace
