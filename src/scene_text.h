// scene_text.h: a scene written as text, as the page's links carry it.
//
// The page (web/page/scene.js) links to itself with the scene in the link's
// fragment, for example
//     A=0,5,0&B=-5,-5,0&C=5,-5,0&Q=5,-6,0&R=-5,-6,0&x=0&y=0&p=A
// and a page opened by such a link starts with that scene. ReadScene reads
// that text; it is the only reader of it, and needs nothing of the browser,
// so the unit tests run it natively and under Node alike.
#ifndef KOLVANTA_SCENE_TEXT_H
#define KOLVANTA_SCENE_TEXT_H

#include "Point.h"

#include <string>

namespace scenetext {

// The points by their place in Scene::points, and their names in the text.
enum PointName { NameA, NameB, NameC, NameQ, NameR, PointCount };
constexpr char PointNames[PointCount + 1] = "ABCQR";

// Coordinates may lie from -Reach to Reach, both included.
constexpr double Reach = 1000;

// Turns may lie from 0 to TurnLimit whole degrees, both included: every
// angle the program can hold, so that a link reopens any scene as it is.
// The angles start at 0; ChangeAngle wraps a step's sum by one turn at
// most, so a key's step gives 1..362; the demonstration's accumulators
// grow to 1080 degrees, three turns, and an angle that follows one in its
// third turn holds 360..720 (720 at the end).
constexpr int TurnLimit = 720;

// What a link can set of the program.
struct Scene {
    Point points[PointCount]; // A, B, C, Q, R (PointName), scene units
    int turnX = 0;            // turn about X, whole degrees, 0..TurnLimit
    int turnY = 0;            // turn about Y, whole degrees, 0..TurnLimit
    char selected = 'A';      // the selected point: one of PointNames
};

// Why a text could not be read, by the part that could not. The numbers are
// the page's too (it words each one): keep them as they are.
enum class Fault {
    None = 0,         // the whole text was read
    NoValue = 1,      // a part without "=", or without a name before it
    UnknownName = 2,  // a name other than A B C Q R x y p
    Twice = 3,        // a name that came before
    NotAPoint = 4,    // a point's value is not three numbers, x,y,z
    OutOfReach = 5,   // a point's number lies beyond +-Reach
    NotATurn = 6,     // x or y is not a whole number of degrees, 0..TurnLimit
    NotSelectable = 7 // p is not one of A B C Q R
};

struct Reading {
    Fault fault = Fault::None;
    std::string part; // the part that could not be read, as written
};

// Reads a scene's text: parts joined by "&" (empty parts are skipped), each
// a name, "=" and its value, each name once at most:
//   A B C Q R  a point: three numbers joined by ",", each from -Reach to
//              Reach, written as JavaScript writes a number (its shortest
//              form that reads back the same double: "5", "-5.9",
//              "0.30000000000000004", "1e-7", "-0"), which reads back to
//              exactly that double; digits before and after the point may
//              be many, the exponent's "e" may be "E" and have a "+";
//   x y        the turn about X or Y: whole degrees, 0 to TurnLimit, in
//              three digits at most;
//   p          the selected point: A, B, C, Q or R.
// A part left out keeps its value in `defaults`. Returns Fault::None and
// the scene in *scene when the whole text reads; otherwise the first part
// that does not, and *scene as it was: never half a scene.
Reading ReadScene(const std::string& text, const Scene& defaults, Scene* scene);

} // namespace scenetext

#endif
