// scene_web.cpp: the scene between the page and the program, for the
// page's coordinates and its link to the scene (web/kolvanta.html).
//
// Before main runs, the page hands the program the scene of the link it was
// opened by (kolvanta_open_scene): read by ReadScene (scene_text.h), it
// takes the place of the default scene, so that the very first frame
// answers for it and draws it. Between two frames the page reads the scene
// as it stands: the points' coordinates and the two turns. Linked into the
// browser's program only; prints nothing.
#include "scene_text.h"
#include "seminarski.h"

#include <emscripten/emscripten.h>

#include <cstring>
#include <string>

namespace {

// The scene's points in the order of scenetext::PointName.
Point* const Points[scenetext::PointCount] = {&A, &B, &C, &Q, &R};

// The program's number of each selectable point (Index, into Links: A, B,
// C, R, Q), in the order of scenetext::PointNames.
const int IndexOf[scenetext::PointCount] = {0, 1, 2, 4, 3};

// The part of the last text that could not be read.
std::string unread;

} // namespace

// Reads `text` (UTF-8) as a scene. When it reads, the program starts with
// that scene instead of the default one, as if it had always been there:
// points, turns (and the demonstration's accumulators of them, as its own
// reset sets them), the selected point, the display copies and markers.
// Returns 0 then; otherwise the scenetext::Fault of the part that could not
// be read (kolvanta_unread_part), and the scene stays the default one.
extern "C" EMSCRIPTEN_KEEPALIVE int kolvanta_open_scene(const char* text) {
    scenetext::Scene defaults;
    const Point* points[scenetext::PointCount] = {&DefaultA, &DefaultB, &DefaultC, &DefaultQ,
                                                  &DefaultR};
    for (int i = 0; i < scenetext::PointCount; i++)
        defaults.points[i] = *points[i];
    scenetext::Scene scene;
    const scenetext::Reading reading = scenetext::ReadScene(text, defaults, &scene);
    unread = reading.part;
    if (reading.fault != scenetext::Fault::None)
        return static_cast<int>(reading.fault);
    for (int i = 0; i < scenetext::PointCount; i++)
        *Points[i] = scene.points[i];
    xangle = scene.turnX;
    yangle = scene.turnY;
    fxangle = xangle;
    fyangle = yangle;
    Index = IndexOf[std::strchr(scenetext::PointNames, scene.selected) - scenetext::PointNames];
    RefreshSystem();
    return 0;
}

// The part that the last kolvanta_open_scene could not read, as written.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kolvanta_unread_part() { return unread.c_str(); }

// A coordinate of a point: point in the order A, B, C, Q, R; axis 0, 1, 2
// for x, y, z.
extern "C" EMSCRIPTEN_KEEPALIVE double kolvanta_coordinate(int point, int axis) {
    if (point < 0 || point >= scenetext::PointCount)
        return 0;
    const Point& p = *Points[point];
    return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

// A turn in whole degrees: axis 0 about X, 1 about Y.
extern "C" EMSCRIPTEN_KEEPALIVE int kolvanta_turn(int axis) { return axis == 0 ? xangle : yangle; }
