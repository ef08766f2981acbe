// The reading of a scene's text, as the page's links carry it
// (src/scene_text.h): tables of texts that read, with the scene they
// give, and of texts that do not, with the part named and the scene left
// alone; and JavaScript's shortest forms of numbers, read back to the very
// doubles they were written from.
#include "scene_text.h"

#include "default_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

using scenetext::Fault;
using scenetext::ReadScene;
using scenetext::Scene;

// The program's default scene (default_scene.h).
scenetext::Scene Defaults() { return DefaultScene(); }

// Bit for bit, so that -0 and 0 differ.
bool Same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool SameScene(const Scene& a, const Scene& b) {
    for (int i = 0; i < scenetext::PointCount; i++)
        if (!Same(a.points[i].x, b.points[i].x) || !Same(a.points[i].y, b.points[i].y) ||
            !Same(a.points[i].z, b.points[i].z))
            return false;
    return a.turnX == b.turnX && a.turnY == b.turnY && a.selected == b.selected;
}

// A scene that no text below gives, to see that a failed reading leaves it.
Scene Untouched() {
    Scene s = Defaults();
    s.points[scenetext::NameR] = Point(0.5, 0.25, 0.125);
    s.turnX = 7;
    s.selected = 'C';
    return s;
}

TEST(SceneText, TextsThatRead) {
    const Scene d = Defaults();
    const struct {
        const char* text;
        Scene (*expected)(Scene);
    } cases[] = {
        // Nothing: the defaults.
        {"", [](Scene s) { return s; }},
        {"&&", [](Scene s) { return s; }},
        // The link of the default scene, as the page writes it.
        {"A=0,5,0&B=-5,-5,0&C=5,-5,0&Q=5,-6,0&R=-5,-6,0&x=0&y=0&p=A", [](Scene s) { return s; }},
        // Every part, in another order.
        {"p=R&y=360&x=14&R=1,2,3&Q=-1,-2,-3&C=0.5,0.25,-0.125&B=7,8,9&A=-7,-8,-9",
         [](Scene s) {
             s.points[scenetext::NameA] = Point(-7, -8, -9);
             s.points[scenetext::NameB] = Point(7, 8, 9);
             s.points[scenetext::NameC] = Point(0.5, 0.25, -0.125);
             s.points[scenetext::NameQ] = Point(-1, -2, -3);
             s.points[scenetext::NameR] = Point(1, 2, 3);
             s.turnX = 14;
             s.turnY = 360;
             s.selected = 'R';
             return s;
         }},
        // Parts left out keep their defaults; an empty part is skipped.
        {"Q=5,-5.9,0&&p=Q&",
         [](Scene s) {
             s.points[scenetext::NameQ] = Point(5, -5.9, 0);
             s.selected = 'Q';
             return s;
         }},
        // The edges of reach and of a turn; exponents; -0; many digits.
        {"A=1000,-1000,0&x=07&y=360",
         [](Scene s) {
             s.points[scenetext::NameA] = Point(1000, -1000, 0);
             s.turnX = 7;
             s.turnY = 360;
             return s;
         }},
        // Every angle the program can hold: 0 at the start, up to 720 at
        // the end of the demonstration, 361 in its last turns.
        {"x=0&y=720",
         [](Scene s) {
             s.turnX = 0;
             s.turnY = 720;
             return s;
         }},
        {"x=720&y=361",
         [](Scene s) {
             s.turnX = 720;
             s.turnY = 361;
             return s;
         }},
        {"B=1e-7,-1.5E-7,1e+2&C=-0,0,-0.0",
         [](Scene s) {
             s.points[scenetext::NameB] = Point(1e-7, -1.5e-7, 100);
             s.points[scenetext::NameC] = Point(-0.0, 0, -0.0);
             return s;
         }},
        {"R=1000.000000000000000000001,0.30000000000000004,007",
         [](Scene s) {
             // The first rounds to 1000 itself, within reach.
             s.points[scenetext::NameR] = Point(1000, 0.1 + 0.2, 7);
             return s;
         }},
    };
    for (const auto& c : cases) {
        Scene scene = Untouched();
        const scenetext::Reading reading = ReadScene(c.text, d, &scene);
        EXPECT_EQ(reading.fault, Fault::None) << c.text << ": " << reading.part;
        EXPECT_EQ(reading.part, "") << c.text;
        EXPECT_TRUE(SameScene(scene, c.expected(d))) << c.text;
    }
}

TEST(SceneText, TextsThatDoNotRead) {
    const struct {
        const char* text;
        Fault fault;
        const char* part;
    } cases[] = {
        // Not name=value.
        {"A", Fault::NoValue, "A"},
        {"=1,2,3", Fault::NoValue, "=1,2,3"},
        {"A=0,5,0&hello", Fault::NoValue, "hello"},
        // Names that are not the scene's.
        {"a=0,5,0", Fault::UnknownName, "a=0,5,0"},
        {"AB=1,2,3", Fault::UnknownName, "AB=1,2,3"},
        {"z=0", Fault::UnknownName, "z=0"},
        {"A =0,5,0", Fault::UnknownName, "A =0,5,0"},
        // A name twice, even with the same value.
        {"x=2&A=0,5,0&x=2", Fault::Twice, "x=2"},
        {"Q=1,1,1&Q=2,2,2", Fault::Twice, "Q=2,2,2"},
        // Points that are not three numbers.
        {"A=1,2", Fault::NotAPoint, "A=1,2"},
        {"A=1,2,3,4", Fault::NotAPoint, "A=1,2,3,4"},
        {"A=", Fault::NotAPoint, "A="},
        {"A=1,,3", Fault::NotAPoint, "A=1,,3"},
        {"A=1,2,", Fault::NotAPoint, "A=1,2,"},
        {"B=one,2,3", Fault::NotAPoint, "B=one,2,3"},
        {"B=NaN,0,0", Fault::NotAPoint, "B=NaN,0,0"},
        {"B=Infinity,0,0", Fault::NotAPoint, "B=Infinity,0,0"},
        {"C=1.,2,3", Fault::NotAPoint, "C=1.,2,3"},
        {"C=.5,2,3", Fault::NotAPoint, "C=.5,2,3"},
        {"C=+1,2,3", Fault::NotAPoint, "C=+1,2,3"},
        {"C=1e,2,3", Fault::NotAPoint, "C=1e,2,3"},
        {"C=0x10,2,3", Fault::NotAPoint, "C=0x10,2,3"},
        {"C=1 ,2,3", Fault::NotAPoint, "C=1 ,2,3"},
        {"C=1,2,3%20", Fault::NotAPoint, "C=1,2,3%20"},
        {"Q=--1,2,3", Fault::NotAPoint, "Q=--1,2,3"},
        {"Q=1;2;3", Fault::NotAPoint, "Q=1;2;3"},
        // Numbers beyond reach.
        {"R=1000.0000000000001,0,0", Fault::OutOfReach, "R=1000.0000000000001,0,0"},
        {"R=0,-1001,0", Fault::OutOfReach, "R=0,-1001,0"},
        {"R=0,0,1e4", Fault::OutOfReach, "R=0,0,1e4"},
        {"R=0,0,1e999", Fault::OutOfReach, "R=0,0,1e999"},
        // Turns that are not whole degrees from 0 to 720.
        {"x=2.5", Fault::NotATurn, "x=2.5"},
        {"x=721", Fault::NotATurn, "x=721"},
        {"y=999", Fault::NotATurn, "y=999"},
        {"y=1080", Fault::NotATurn, "y=1080"},
        {"y=-2", Fault::NotATurn, "y=-2"},
        {"x=-0", Fault::NotATurn, "x=-0"},
        {"y=", Fault::NotATurn, "y="},
        {"y=1e2", Fault::NotATurn, "y=1e2"},
        {"y=90deg", Fault::NotATurn, "y=90deg"},
        {"x=0002", Fault::NotATurn, "x=0002"},
        // A selection that is not a point.
        {"p=D", Fault::NotSelectable, "p=D"},
        {"p=q", Fault::NotSelectable, "p=q"},
        {"p=", Fault::NotSelectable, "p="},
        {"p=AB", Fault::NotSelectable, "p=AB"},
        // The first part that does not read is named, however much follows.
        {"A=0,5,0&B=1,2&C=x", Fault::NotAPoint, "B=1,2"},
    };
    for (const auto& c : cases) {
        Scene scene = Untouched();
        const scenetext::Reading reading = ReadScene(c.text, Defaults(), &scene);
        EXPECT_EQ(reading.fault, c.fault) << c.text;
        EXPECT_EQ(reading.part, c.part) << c.text;
        EXPECT_TRUE(SameScene(scene, Untouched())) << c.text << ": half a scene";
    }
}

// A text is a std::string, which may hold a 0: it is no name and no point.
TEST(SceneText, NulIsNoName) {
    const struct {
        std::string text;
        Fault fault;
    } cases[] = {
        {std::string("\0=1,2,3", 7), Fault::UnknownName},
        {std::string("A=0,5,0&p=\0", 11), Fault::NotSelectable},
        {std::string("A=0\0,5,0", 9), Fault::NotAPoint},
    };
    for (const auto& c : cases) {
        Scene scene = Untouched();
        const scenetext::Reading reading = ReadScene(c.text, Defaults(), &scene);
        EXPECT_EQ(reading.fault, c.fault) << c.text.size();
        EXPECT_EQ(reading.part,
                  c.text.substr(c.text.find('&') == std::string::npos ? 0 : c.text.find('&') + 1));
        EXPECT_TRUE(SameScene(scene, Untouched()));
    }
}

TEST(SceneText, JavaScriptsShortestFormsReadBackExactly) {
    // Each double, formed here as the program forms it, and String(v) of
    // the same double in JavaScript.
    double demo = -6;
    for (int i = 0; i < 1234; i++)
        demo += 0.005 / 3; // the demonstration's step
    double keys = 5;
    for (int i = 0; i < 7; i++)
        keys -= 0.1; // a key's step
    const struct {
        double value;
        const char* written;
    } cases[] = {
        {demo, "-3.9433333333330274"},
        {keys, "4.3000000000000025"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e-7, "1e-7"},
        {-1.5e-7, "-1.5e-7"},
        {5e-324, "5e-324"},
        {std::ldexp(1.0, -20), "9.5367431640625e-7"},
        {999.9999999999999, "999.9999999999999"},
        {1.0 / 3, "0.3333333333333333"},
        {-123.456e-5, "-0.00123456"},
        {-0.0, "-0"},
        {0.0, "0"},
    };
    for (const auto& c : cases) {
        Scene scene;
        const std::string text = std::string("A=") + c.written + ",0,0";
        ASSERT_EQ(ReadScene(text, Defaults(), &scene).fault, Fault::None) << c.written;
        EXPECT_TRUE(Same(scene.points[scenetext::NameA].x, c.value))
            << c.written << " read as " << scene.points[scenetext::NameA].x;
    }
}

} // namespace
