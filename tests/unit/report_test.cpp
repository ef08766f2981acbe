// The console report, character for character: the message of each result
// as PrintReport writes it (six decimals, the point's coordinates in the
// order x, y, z, the piece from T1 to T2), nothing for a code that is no
// result, and the message of a frame whose segment pierces the default
// triangle at the origin.
#include "seminarski.h"

#include "scene_guard.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

namespace {

// What PrintReport writes for the current result. It writes to a temporary
// file opened in binary mode, so the text is the same on every platform.
std::string Report() {
    std::FILE* file = std::tmpfile();
    if (file == nullptr) {
        ADD_FAILURE() << "no temporary file for the report";
        return "";
    }
    PrintReport(file);
    std::string text;
    std::rewind(file);
    for (int c; (c = std::fgetc(file)) != EOF;)
        text += static_cast<char>(c);
    std::fclose(file);
    return text;
}

struct ReportCase {
    const char* name; // of the test
    const char* what;
    int status;
    Point t1, t2;
    const char* text;
};

// T1 and T2 differ in every coordinate, and each coordinate has a digit in
// its sixth decimal place, so a swap, a lost decimal or a coordinate out of
// place shows in the text. The points that a result does not use are set
// all the same: they must not appear.
const ReportCase ReportCases[] = {
    {"None", "no intersection", 0, Point(1.5, 2.5, 3.5), Point(4.5, 5.5, 6.5), "Nema preseka!\n"},
    {"Point", "a point", 1, Point(1.234567, -0.000001, 250.5), Point(9, 9, 9),
     "Presek je tacka:\n(1.234567, -0.000001, 250.500000)\n"},
    {"Piece", "a piece", 2, Point(-3.125, 0.5, 7.000002), Point(4.75, -2.000004, -0.25),
     "Presek je duz:\n(-3.125000, 0.500000, 7.000002) -> (4.750000, -2.000004, -0.250000)\n"},
    {"CodeThree", "no result code", 3, Point(1, 2, 3), Point(4, 5, 6), ""},
    {"CodeMinusOne", "no result code", -1, Point(1, 2, 3), Point(4, 5, 6), ""},
};

void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.what << ", code " << c.status; }

class ReportText : public SceneTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(ReportText, IsTheMessageOfTheResultExactly) {
    const ReportCase& c = GetParam();
    StatusPreseka = c.status;
    T1 = c.t1;
    T2 = c.t2;
    EXPECT_EQ(Report(), c.text) << c.what << ", code " << c.status;
}

INSTANTIATE_TEST_SUITE_P(Report, ReportText, ::testing::ValuesIn(ReportCases),
                         [](const auto& info) { return std::string(info.param.name); });

class ReportTest : public SceneTest {};

TEST_F(ReportTest, OfASegmentThroughTheDefaultTriangle) {
    Q = Point(0, 0, -1);
    R = Point(0, 0, 1);
    StatusPreseka = Kolvanta(A, B, C, Q, R, &T1, &T2);
    EXPECT_EQ(Report(), "Presek je tacka:\n(0.000000, 0.000000, 0.000000)\n");
}

} // namespace
