// page_api.cpp: what the page asks of the program, the one seam between the
// two in the browser build (the page's scene link is web/page/scene.js).
//
// Every function here is exported to the page and named kolvanta_*; the
// functions that the program calls in the browser are named browser_*
// (src/web/kolvanta_web.js). The page calls these between two frames, or
// before main runs, never in the middle of a frame:
//  - the scene: read as it stands (the points' coordinates, the two turns,
//    the selected point as its letter), a point selected as its handle's
//    click selects it, and the scene written from a scene's text
//    (ReadScene, scene_text.h): before main, the link's the page was opened
//    by; between two frames, the scenes that the page sets (a prepared
//    case, a typed coordinate, a step undone or redone);
//  - the state that a learning platform kept for the page (ReadResume,
//    resume_text.h), read before main: its scene opened, its counts kept
//    for the page to ask;
//  - the kind of the frame's answer (kolvanta_answer), rather than the
//    page's reading of the report's words;
//  - the facts that the page needs of the program, once, as it starts
//    (kolvanta_facts): the points' order, the default scene, the triangle's
//    colours, the coordinates' limit, the keys' steps and the scene
//    reader's faults, so that the page keeps no copy of them (the picture's
//    size reaches it as the window opens, Module.onOpen);
//  - the picture drawn once more, for the page to copy it;
//  - where the program's view puts a point of the scene, for the marks of
//    the meeting over the picture, and the working behind the answer
//    (the plane, the sides, the crossing: KolvantaRacun);
//  - the demonstration: whether it runs, and its stop, for the page's
//    steps (undo and redo) and the scenes it sets between two frames.
// Linked into the browser's program only; prints nothing.
#include "glfw2.h"
#include "resume_text.h"
#include "scene_text.h"
#include "seminarski.h"
#include "task_text.h"
#include "web/gl1_web.h"

#include <GL/gl.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>

namespace {

// The scene's points in the order of scenetext::PointName.
Point* const Points[scenetext::PointCount] = {&A, &B, &C, &Q, &R};

// The part of the last text that could not be read.
std::string unread;

// The page may hand the program a scene before its main has filled Links
// (SetupControls), so the table is filled as the program loads, once, by the
// program's own SetupLinks; main fills it again, the same.
[[maybe_unused]] const bool LinksFilled = (SetupLinks(), true);

// The name of the point that Links[index] holds (the program's own order of
// the selectable points).
char NameOf(int index) {
    for (int i = 0; i < scenetext::PointCount; i++)
        if (Links[index] == Points[i])
            return scenetext::PointNames[i];
    return 0;
}

// Whether the point Points[point] is locked (LockedLinks, by Index).
bool Locked(int point) {
    for (int i = 0; i < 5; i++)
        if (Links[i] == Points[point])
            return (LockedLinks & (1u << i)) != 0;
    return false;
}

// Selects the point named `letter`, as a click on its handle does (Index,
// then RefreshSystem); false for a letter that names none, or a locked
// point (and nothing changes).
bool Select(int letter) {
    for (int i = 0; i < 5; i++) {
        if (NameOf(i) == letter && (LockedLinks & (1u << i)) == 0) {
            Index = i;
            RefreshSystem();
            return true;
        }
    }
    return false;
}

// Where the selected point is locked, the first point not locked in the
// order of PointNames is selected instead, if there is one.
void SelectMovable() {
    if ((LockedLinks & (1u << Index)) == 0)
        return;
    for (int i = 0; i < scenetext::PointCount; i++)
        if (Select(scenetext::PointNames[i]))
            return;
}

// A string for JSON: quotes, backslashes and controls escaped; UTF-8 as it is.
void AddString(std::string* text, const std::string& s) {
    *text += '"';
    for (char c : s) {
        if (c == '"' || c == '\\') {
            *text += '\\';
            *text += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            *text += escape;
        } else {
            *text += c;
        }
    }
    *text += '"';
}

// The scene as the program holds it now.
scenetext::Scene CurrentScene() {
    scenetext::Scene scene;
    for (int i = 0; i < scenetext::PointCount; i++)
        scene.points[i] = *Points[i];
    scene.turnX = xangle;
    scene.turnY = yangle;
    scene.selected = NameOf(Index);
    return scene;
}

// A number for JSON: 17 significant digits, which read back the same.
void AddNumber(std::string* text, double v) {
    char number[32];
    std::snprintf(number, sizeof number, "%.17g", v);
    *text += number;
}

void AddPoint(std::string* text, const Point& p) {
    *text += "[";
    AddNumber(text, p.x);
    *text += ", ";
    AddNumber(text, p.y);
    *text += ", ";
    AddNumber(text, p.z);
    *text += "]";
}

} // namespace

// --- The scene -----------------------------------------------------------------

// The selected point's letter, as its character code ('A' for A).
extern "C" EMSCRIPTEN_KEEPALIVE int kolvanta_selected_point() { return NameOf(Index); }

// Reads `text` (UTF-8) as a scene, over the scene as it stands: before main
// that is the default one. When it reads, the program starts with that scene
// as if it had always been there, or, between two frames, goes on with it,
// and the next frame answers for it: points, turns, the selected point, the
// display copies and markers, as a key press leaves them. (The
// demonstration's accumulators of the turns stay: its first phase sets them
// before it reads them.) Locked points (kolvanta_lock) stay where they are
// and are not selected: the selection stays, or goes to a point not locked.
// Returns 0 then; otherwise the scenetext::Fault of the part that could not
// be read (kolvanta_unread_part), and the scene stays as it was.
extern "C" EMSCRIPTEN_KEEPALIVE int kolvanta_open_scene(const char* text) {
    scenetext::Scene scene;
    const scenetext::Reading reading = scenetext::ReadScene(text, CurrentScene(), &scene);
    unread = reading.part;
    if (reading.fault != scenetext::Fault::None)
        return static_cast<int>(reading.fault);
    for (int i = 0; i < scenetext::PointCount; i++)
        if (!Locked(i))
            *Points[i] = scene.points[i];
    xangle = scene.turnX;
    yangle = scene.turnY;
    if (!Select(scene.selected))
        SelectMovable();
    RefreshSystem();
    return 0;
}

// Locks the points whose bits `points` holds (in the order of
// scenetext::PointNames, A the lowest): from now on the program's own
// selection refuses them (a click on the handle, kolvanta_select), a move
// key does not move them, a scene opened leaves them, and B starts no
// demonstration while any is locked. A selected point that is locked gives
// its selection to the first point not locked. 0 unlocks them all, as the
// program starts.
extern "C" EMSCRIPTEN_KEEPALIVE void kolvanta_lock(int points) {
    unsigned links = 0;
    for (int i = 0; i < 5; i++)
        for (int p = 0; p < scenetext::PointCount; p++)
            if (Links[i] == Points[p] && (points & (1 << p)) != 0)
                links |= 1u << i;
    LockedLinks = links;
    SelectMovable();
    RefreshSystem();
}

// --- The teacher's task and worksheet (task_text.h) ---------------------------------

namespace {
// What the last kolvanta_read_task or kolvanta_read_sheet read, as JSON.
std::string taskRead;

void AddTask(std::string* text, const tasktext::Task& task) {
    *text += "\"goal\": \"";
    *text += tasktext::GoalNames[task.goal];
    *text += "\", \"move\": \"";
    for (int p = 0; p < scenetext::PointCount; p++)
        if ((task.move & (1u << p)) != 0)
            *text += scenetext::PointNames[p];
    *text += "\", \"say\": ";
    AddString(text, task.say);
}
} // namespace

// Reads `text` (UTF-8), the link's task parts joined by "&", as a task
// (tasktext::ReadTask). Returns 0 and keeps the task for kolvanta_task
// ({"goal": "vertex-A", "move": "QR", "say": "..."}, the words as UTF-8);
// otherwise the tasktext::Fault, the part in kolvanta_unread_part.
extern "C" EMSCRIPTEN_KEEPALIVE int kolvanta_read_task(const char* text) {
    tasktext::Task task;
    const tasktext::Reading reading = tasktext::ReadTask(text, &task);
    unread = reading.part;
    if (reading.fault != tasktext::Fault::None)
        return static_cast<int>(reading.fault);
    taskRead = "{";
    AddTask(&taskRead, task);
    taskRead += "}";
    return 0;
}

// What the last kolvanta_read_task or kolvanta_read_sheet read, as JSON.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kolvanta_task() { return taskRead.c_str(); }

// Reads `text` (UTF-8) as a worksheet (tasktext::ReadSheet) over the
// default scene. Returns the fault of the whole; when it is 0, kolvanta_task
// gives {"checksum": "...", "tasks": [{"scene": "A=...&p=Q", "goal": ...,
// "move": ..., "say": ...}, ...], "task": n, "fault": f, "part": "..."}: the
// tasks that read, and the first that did not (1 for the first; 0 for none)
// with its fault and text.
extern "C" EMSCRIPTEN_KEEPALIVE int kolvanta_read_sheet(const char* text) {
    scenetext::Scene defaults;
    const Point* const start[scenetext::PointCount] = {&DefaultA, &DefaultB, &DefaultC, &DefaultQ,
                                                       &DefaultR};
    for (int i = 0; i < scenetext::PointCount; i++)
        defaults.points[i] = *start[i];
    tasktext::Sheet sheet;
    const tasktext::SheetReading reading = tasktext::ReadSheet(text, defaults, &sheet);
    if (reading.fault != tasktext::Fault::None)
        return static_cast<int>(reading.fault);
    taskRead = "{\"checksum\": ";
    AddString(&taskRead, sheet.checksum);
    taskRead += ", \"tasks\": [";
    for (std::size_t i = 0; i < sheet.tasks.size(); i++) {
        taskRead += i > 0 ? ", {\"scene\": " : "{\"scene\": ";
        AddString(&taskRead, sheet.tasks[i].sceneText);
        taskRead += ", ";
        AddTask(&taskRead, sheet.tasks[i].task);
        taskRead += "}";
    }
    taskRead += "], \"task\": " + std::to_string(reading.task) +
                ", \"fault\": " + std::to_string(static_cast<int>(reading.taskFault)) +
                ", \"part\": ";
    AddString(&taskRead, reading.part);
    taskRead += "}";
    return 0;
}

// The checksum of a worksheet's tasks' text (tasktext::Checksum), for the
// page's link to a worksheet.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kolvanta_checksum(const char* text) {
    static std::string sum;
    sum = tasktext::Checksum(text);
    return sum.c_str();
}

namespace {
// The page's own worksheet: its tasks' names, in its order, the positions
// by which the state a platform keeps names them (resume_text.h).
constexpr const char* OwnTasks[] = {"vertex", "plane", "along", "miss", "ends"};

// The state that the last kolvanta_read_resume read: tasks as bits, counts
// of guesses, the scene in scene units.
resumetext::State resumed;
} // namespace

// Reads `text` (UTF-8) as the state a platform kept (resume_text.h) for
// the worksheet open, of `count` tasks with the checksum `checksum` (`own`
// nonzero: the page's own, OwnTasks, whose states of the first form read
// too), over the scene as it stands. When the whole text reads, its scene is the
// program's, as kolvanta_open_scene leaves it, and kolvanta_resumed gives
// its counts; returns 0 then. Otherwise the resumetext::Fault (6: another
// worksheet's), and nothing changes: neither the scene nor the counts.
extern "C" EMSCRIPTEN_KEEPALIVE int kolvanta_read_resume(const char* text, const char* checksum,
                                                         int count, int own) {
    resumetext::State state;
    resumetext::Sheet sheet;
    sheet.checksum = checksum;
    sheet.count = count;
    if (own)
        sheet.names.assign(std::begin(OwnTasks), std::end(OwnTasks));
    const resumetext::Fault fault = resumetext::ReadResume(text, CurrentScene(), sheet, &state);
    if (fault != resumetext::Fault::None)
        return static_cast<int>(fault);
    resumed = state;
    for (int i = 0; i < scenetext::PointCount; i++)
        *Points[i] = resumed.scene.points[i];
    xangle = resumed.scene.turnX;
    yangle = resumed.scene.turnY;
    Select(resumed.scene.selected);
    return 0;
}

// What the last state read holds: which 0, the done tasks' bits (by their
// positions in the worksheet); 1, the guesses right; 2, those checked.
extern "C" EMSCRIPTEN_KEEPALIVE int kolvanta_resumed(int which) {
    return which == 0 ? static_cast<int>(resumed.done) : which == 1 ? resumed.right : resumed.asked;
}

// Selects the point named by the character code `letter` ('A' for A), as a
// click on its handle does; returns 1, or 0 for a letter that names no point
// (and nothing changes).
extern "C" EMSCRIPTEN_KEEPALIVE int kolvanta_select(int letter) { return Select(letter) ? 1 : 0; }

// The part that the last kolvanta_open_scene could not read, as written.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kolvanta_unread_part() { return unread.c_str(); }

// A coordinate of a point: point in the order of scenetext::PointNames;
// axis 0, 1, 2 for x, y, z. 0 for a point that is not there.
extern "C" EMSCRIPTEN_KEEPALIVE double kolvanta_coordinate(int point, int axis) {
    if (point < 0 || point >= scenetext::PointCount)
        return 0;
    const Point& p = *Points[point];
    return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

// A turn in whole degrees: axis 0 about X, 1 about Y.
extern "C" EMSCRIPTEN_KEEPALIVE int kolvanta_turn(int axis) { return axis == 0 ? xangle : yangle; }

// --- The answer and the facts -----------------------------------------------------

// The kind of the last frame's answer: StatusPreseka, 0 no common point, 1
// a point, 2 a piece of segment.
extern "C" EMSCRIPTEN_KEEPALIVE int kolvanta_answer() { return StatusPreseka; }

// The program's facts for the page, as JSON:
//   {"points": "ABCQR",                the order of kolvanta_coordinate
//    "start": {"A": [x, y, z], ...},   the default scene's points, scene units
//    "colours": [[[r, g, b], [r, g, b]], ...],  by answer: apex A, corner B (0..255)
//    "reach": 1000,                    a link's coordinates lie within +-reach
//    "step": 0.1,                      scene units a move key moves the selected point
//    "turn": 2,                        degrees an arrow key turns the picture
//    "faults": {"notAPoint": 4, ...},  kolvanta_open_scene's faults, by name
//    "goals": ["point", ...],          a task's goals (tasktext::GoalNames)
//    "findGoal": "find",               the goal answered by typing
//    "sayLimit": 300, "sheetLimit": 10, "sheetVersion": 1,
//    "taskFaults": ["none", ...],      the task readers' faults, by number
//    "tasks": ["vertex", ...]}         the page's own worksheet's tasks, in its order
// Numbers are written with 17 significant digits, which read back the same.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kolvanta_facts() {
    static std::string facts;
    const Point* const start[scenetext::PointCount] = {&DefaultA, &DefaultB, &DefaultC, &DefaultQ,
                                                       &DefaultR};
    facts = "{\"points\": \"";
    facts += scenetext::PointNames;
    facts += "\", \"start\": {";
    for (int i = 0; i < scenetext::PointCount; i++) {
        facts += i > 0 ? ", \"" : "\"";
        facts += scenetext::PointNames[i];
        facts += "\": ";
        AddPoint(&facts, *start[i]);
    }
    facts += "}, \"colours\": [";
    for (int answer = 0; answer < 3; answer++) {
        facts += answer > 0 ? ", [" : "[";
        for (int corner = 0; corner < 2; corner++) {
            facts += corner > 0 ? ", [" : "[";
            for (int c = 0; c < 3; c++) {
                facts += c > 0 ? ", " : "";
                AddNumber(&facts, Colors[answer][corner][c]);
            }
            facts += "]";
        }
        facts += "]";
    }
    facts += "], \"reach\": ";
    AddNumber(&facts, scenetext::Reach);
    facts += ", \"step\": ";
    AddNumber(&facts, MoveStep);
    facts += ", \"turn\": " + std::to_string(TurnStep) + ", \"faults\": {";
    using scenetext::Fault;
    const std::pair<const char*, Fault> faults[] = {{"noValue", Fault::NoValue},
                                                    {"unknownName", Fault::UnknownName},
                                                    {"twice", Fault::Twice},
                                                    {"notAPoint", Fault::NotAPoint},
                                                    {"outOfReach", Fault::OutOfReach},
                                                    {"notATurn", Fault::NotATurn},
                                                    {"notSelectable", Fault::NotSelectable}};
    for (const auto& [name, fault] : faults) {
        facts += fault != Fault::NoValue ? ", \"" : "\"";
        facts += name;
        facts += "\": " + std::to_string(static_cast<int>(fault));
    }
    facts += "}, \"goals\": [";
    for (int i = 0; i < tasktext::GoalCount; i++) {
        facts += i > 0 ? ", \"" : "\"";
        facts += tasktext::GoalNames[i];
        facts += "\"";
    }
    facts += "], \"findGoal\": \"";
    facts += tasktext::GoalNames[tasktext::FindGoal];
    facts += "\", \"sayLimit\": " + std::to_string(tasktext::SayLimit) +
             ", \"sheetLimit\": " + std::to_string(tasktext::SheetLimit) +
             ", \"sheetVersion\": " + std::to_string(tasktext::SheetVersion) +
             ", \"taskFaults\": [";
    for (int i = 0; i < tasktext::FaultCount; i++) {
        facts += i > 0 ? ", \"" : "\"";
        facts += tasktext::FaultNames[i];
        facts += "\"";
    }
    facts += "], \"tasks\": [";
    for (std::size_t i = 0; i < sizeof OwnTasks / sizeof OwnTasks[0]; i++) {
        facts += i > 0 ? ", \"" : "\"";
        facts += OwnTasks[i];
        facts += "\"";
    }
    facts += "]}";
    return facts.c_str();
}

// --- The picture -----------------------------------------------------------------

// The picture drawn once more, now, for the page to copy it from the canvas
// in the same task (its PNG, its print): gl1web::DrawAgain. Nothing while no
// window is open.
extern "C" EMSCRIPTEN_KEEPALIVE void kolvanta_draw_again() {
    if (glfw2::glfwGetWindowParam(glfw2::GLFW_OPENED))
        gl1web::DrawAgain();
}

// --- The meeting and its working ------------------------------------------------------
// What the page shows of how the segment meets the triangle, beside the
// program's own answer: the marks over the picture (where the program's
// view puts a point) and the working behind the answer (KolvantaRacun).

namespace {

// The clip coordinates of the last vertex that reached Recorder.
gl1web::Vertex recorded;

void RecordVertex(bool, const gl1web::Vertex* vertices, int count) {
    if (count > 0)
        recorded = vertices[count - 1];
}
void NoClearColour(float, float, float, float) {}
void NoClear(unsigned) {}
void NoCapability(unsigned, bool) {}
void NoBlend(unsigned, unsigned) {}
void NoViewport(int, int, int, int) {}

// A backend that keeps the last vertex drawn, and draws nothing.
const gl1web::Backend Recorder = {RecordVertex, NoClearColour, NoClear,
                                  NoCapability, NoBlend,       NoViewport};

} // namespace

// Where the program would draw the scene point (x, y, z) in its picture as
// it is turned now: the point turned as the display copies are
// (RefreshRotation), sent by Vertex through the view that the last frame set
// up (Transform), and taken as the GL layer hands it to WebGL, in clip
// coordinates; nothing is drawn. axis 0 gives its place from the picture's
// left edge, 1 from its top edge, as a fraction of the picture's width or
// height (0 to 1 within the picture); NaN for a point that the view does
// not show (behind the eye, or beyond the near or far plane). axis 2 gives
// its depth, the clip coordinate w (the distance from the eye along the
// view's axis, ten to a scene unit: the page compares depths with it), and
// axes 3 and 4 the place as 0 and 1 do but for any point off the eye's own
// plane, seen through |w|, so that the page can point towards a point the
// picture does not show. NaN for every axis while no window is open.
extern "C" EMSCRIPTEN_KEEPALIVE double kolvanta_project(double x, double y, double z, int axis) {
    if (!glfw2::glfwGetWindowParam(glfw2::GLFW_OPENED))
        return NAN;
    Point turned;
    RefreshRotation(&turned, Point(x, y, z));
    const gl1web::Backend* old = gl1web::SetBackend(&Recorder);
    BeginDraw(GL_LINES);
    Vertex(turned);
    Vertex(turned);
    EndDraw();
    gl1web::Flush();
    gl1web::SetBackend(old);
    const gl1web::Vertex& v = recorded;
    if (axis == 2)
        return v.w;
    if (axis >= 3) {
        const double w = std::fabs(v.w);
        if (!(w > 0))
            return NAN;
        return axis == 3 ? (1 + v.x / w) / 2 : (1 - v.y / w) / 2;
    }
    if (!(v.w > 0) || std::fabs(v.z) > v.w)
        return NAN;
    return axis == 0 ? (1 + v.x / v.w) / 2 : (1 - v.y / v.w) / 2;
}

// The working behind the answer for the scene as it stands now
// (KolvantaRacun), as JSON, its numbers in scene units:
//   {"kind": 1,                      Kolvanta's answer: 0 none, 1 a point, 2 a piece
//    "ends": [[x, y, z], ...],       the point, or the piece's two ends
//    "plane": true,                  the triangle spans a plane
//    "normal": [nx, ny, nz],         N = (B - A) x (C - A)
//    "offset": d,                    d = N . A
//    "sides": [sQ, sR],              N . Q - d and N . R - d
//    "signs": [1, -1],               their signs as the program decides them
//    "t": 0.5,                       sQ / (sQ - sR), or null where sQ = sR
//    "crossing": [x, y, z],          Q + t (R - Q), or null with t
//    "edges": [1, 1, 0],             the line Q R's sides of AB, BC, CA, or null with t
//    "normSquared": 10000,           |N|^2, or null where there is no plane (so too below)
//    "norm": 100,                    |N|
//    "exact": true,                  |N|^2 is a rational's square: norm and distances exact
//    "distances": [dQ, dR],          |sQ| / |N| and |sR| / |N|
//    "feet": [[x, y, z], [x, y, z]], the feet of the perpendiculars from Q and R
//    "shadow": [[x, y, z], [x, y, z]], the projection of Q R onto the plane: the feet,
//                                    the same point twice where Q R is perpendicular to it
//    "centroid": [x, y, z],          (A + B + C) / 3
//    "angle": 30,                    the angle of the line Q R with the plane, degrees
//                                    0 to 90 (0 and 90 exact), or null where Q = R
//    "sine": 0.5,                    |N . (R - Q)| / (|N| |R - Q|), or null with angle
//    "length": 2}                    |R - Q|, or null with angle
// Every number is formed exactly from the coordinates as meant, and only
// then rounded to a double.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kolvanta_working() {
    static std::string text;
    Racun r;
    KolvantaRacun(A, B, C, Q, R, &r);
    text = "{\"kind\": " + std::to_string(r.odgovor) + ", \"ends\": [";
    if (r.odgovor >= 1)
        AddPoint(&text, r.T1);
    if (r.odgovor == 2) {
        text += ", ";
        AddPoint(&text, r.T2);
    }
    text += "], \"plane\": ";
    text += r.ravan ? "true" : "false";
    text += ", \"normal\": ";
    AddPoint(&text, Point(r.normala[0], r.normala[1], r.normala[2]));
    text += ", \"offset\": ";
    AddNumber(&text, r.pomak);
    text += ", \"sides\": [";
    AddNumber(&text, r.strane[0]);
    text += ", ";
    AddNumber(&text, r.strane[1]);
    text += "], \"signs\": [" + std::to_string(r.znakStrana[0]) + ", " +
            std::to_string(r.znakStrana[1]) + "], \"t\": ";
    if (r.seku) {
        AddNumber(&text, r.t);
        text += ", \"crossing\": ";
        AddPoint(&text, r.prodor);
        text += ", \"edges\": [" + std::to_string(r.ivice[0]) + ", " + std::to_string(r.ivice[1]) +
                ", " + std::to_string(r.ivice[2]) + "]";
    } else {
        text += "null, \"crossing\": null, \"edges\": null";
    }
    if (!r.ravan) {
        text += ", \"normSquared\": null, \"norm\": null, \"exact\": null, \"distances\": "
                "null, \"feet\": null, \"shadow\": null, \"centroid\": null, \"angle\": null, "
                "\"sine\": null, \"length\": null}";
        return text.c_str();
    }
    text += ", \"normSquared\": ";
    AddNumber(&text, r.normaKvadrat);
    text += ", \"norm\": ";
    AddNumber(&text, r.norma);
    text += r.normaTacna ? ", \"exact\": true" : ", \"exact\": false";
    text += ", \"distances\": [";
    AddNumber(&text, r.rastojanja[0]);
    text += ", ";
    AddNumber(&text, r.rastojanja[1]);
    text += "]";
    for (const char* name : {"feet", "shadow"}) {
        text += std::string(", \"") + name + "\": [";
        AddPoint(&text, r.podnozja[0]);
        text += ", ";
        AddPoint(&text, r.podnozja[1]);
        text += "]";
    }
    text += ", \"centroid\": ";
    AddPoint(&text, r.teziste);
    if (r.ista) {
        text += ", \"angle\": null, \"sine\": null, \"length\": null}";
        return text.c_str();
    }
    text += ", \"angle\": ";
    AddNumber(&text, r.ugao);
    text += ", \"sine\": ";
    AddNumber(&text, r.sinus);
    text += ", \"length\": ";
    AddNumber(&text, r.duzina);
    text += "}";
    return text.c_str();
}

// --- The state's changes and the two views ---------------------------------------

namespace {

// What the page's parts show of the program: the points, the turns, the
// selected point and the answer, as they stood when the page last asked.
struct Shown {
    double coordinates[3 * scenetext::PointCount];
    int turnX, turnY, index, answer;
};
Shown shown = {};
unsigned changes = 0;

Shown ShownNow() {
    Shown now = {};
    for (int i = 0; i < scenetext::PointCount; i++) {
        now.coordinates[3 * i] = Points[i]->x;
        now.coordinates[3 * i + 1] = Points[i]->y;
        now.coordinates[3 * i + 2] = Points[i]->z;
    }
    now.turnX = xangle;
    now.turnY = yangle;
    now.index = Index;
    now.answer = StatusPreseka;
    return now;
}

} // namespace

// A count that goes up whenever the scene (a coordinate, bit for bit), a
// turn, the selected point or the answer has changed since the last call:
// the page's parts do their work only when it has moved. The first call
// counts 1.
extern "C" EMSCRIPTEN_KEEPALIVE int kolvanta_changes() {
    const Shown now = ShownNow();
    if (changes == 0 || std::memcmp(&now, &shown, sizeof now) != 0)
        changes++;
    shown = now;
    return static_cast<int>(changes);
}

namespace {

// The eye in the turned picture's coordinates: on the Z axis, Camera.z
// scene units a tenth (VertexW) from the origin: (0, 0, 30).
constexpr double EyeZ = 3 * VertexW;
constexpr int GridTurns = 360; // the turn grid: 1 to 360 whole degrees about each axis
constexpr double DegreesInRadian = 57.295779513082320876798; // for a tilt, a measure

// The vector v turned as the program turns a point (RefreshRotation): about
// X by turnX, then about Y by turnY, both through the origin, with the
// program's single-precision cosines and sines.
// (The cosines and sines of the grid's turns, once: the views look at
// every turn of the grid.)
Point Turned(const Point& v, int turnX, int turnY) {
    static double cosines[GridTurns + 1], sines[GridTurns + 1];
    static const bool filled = [] {
        for (int a = 0; a <= GridTurns; a++) {
            cosines[a] = static_cast<float>(std::cos(a * DegreeFactor));
            sines[a] = static_cast<float>(std::sin(a * DegreeFactor));
        }
        return true;
    }();
    (void)filled;
    const auto cosine = [](int a) {
        return a >= 0 && a <= GridTurns ? cosines[a]
                                        : static_cast<float>(std::cos(a * DegreeFactor));
    };
    const auto sine = [](int a) {
        return a >= 0 && a <= GridTurns ? sines[a] : static_cast<float>(std::sin(a * DegreeFactor));
    };
    const double cx = cosine(turnX), sx = sine(turnX), cy = cosine(turnY), sy = sine(turnY);
    const double y = cx * v.y - sx * v.z, z = sx * v.y + cx * v.z;
    return Point(cy * v.x + sy * z, y, -sy * v.x + cy * z);
}

// Degrees between two turns, either way round.
int TurnApart(int a, int b) {
    const int d = ((a - b) % 360 + 360) % 360;
    return std::min(d, 360 - d);
}

// How far the view `which` is from the turn (turnX, turnY), as a number to
// make least: 0, edge-on, the eye's distance from the plane times |N|,
// |30 N'z - d|; 1, face-on, how far the turned normal N' is from the line
// of sight, |N| - |N'z|.
double ViewMiss(int which, const Racun& r, int turnX, int turnY) {
    const Point n = Turned(Point(r.normala[0], r.normala[1], r.normala[2]), turnX, turnY);
    if (which == 0)
        return std::fabs(EyeZ * n.z - r.pomak);
    return Norma(n) - std::fabs(n.z);
}

} // namespace

// The turn of the view `which` (0 edge-on: the eye in the triangle's plane,
// as near as the turn grid allows, so that the triangle is drawn as a line;
// 1 face-on: the normal along the line of sight, so that the triangle shows
// its true shape) for the scene as it stands: axis 0 the turn about X, 1
// about Y, whole degrees 1 to 360. Of the grid's turns that miss the view
// by least (ViewMiss, within a rounding), face-on takes one where the
// normal points towards the eye, and either view the one nearest the turn
// as it stands. The current turn where the triangle spans no plane.
// Nothing changes: the page sets the turn as a scene of its own.
extern "C" EMSCRIPTEN_KEEPALIVE int kolvanta_view(int which, int axis) {
    Racun r;
    KolvantaRacun(A, B, C, Q, R, &r);
    if (!r.ravan)
        return axis == 0 ? xangle : yangle;
    const double scale =
        Norma(Point(r.normala[0], r.normala[1], r.normala[2])) * EyeZ + std::fabs(r.pomak);
    const double tie = scale * 1e-9; // misses that differ by less are one
    double best = INFINITY;
    int bestX = xangle, bestY = yangle, bestFacing = 0, bestApart = 0;
    for (int tx = 1; tx <= GridTurns; tx++)
        for (int ty = 1; ty <= GridTurns; ty++) {
            const double miss = ViewMiss(which, r, tx, ty);
            if (miss > best + tie)
                continue;
            const int facing =
                which == 1 && Turned(Point(r.normala[0], r.normala[1], r.normala[2]), tx, ty).z > 0;
            const int apart = TurnApart(tx, xangle) + TurnApart(ty, yangle);
            const bool better = miss < best - tie || facing > bestFacing ||
                                (facing == bestFacing && apart < bestApart);
            if (!better)
                continue;
            best = std::min(best, miss);
            bestX = tx;
            bestY = ty;
            bestFacing = facing;
            bestApart = apart;
        }
    return axis == 0 ? bestX : bestY;
}

// How far the picture as it is turned now is from the view `which`, in
// degrees: 0, the angle between the plane and the line of sight from the
// eye to the triangle's centroid; 1, the angle between the normal and the
// view's axis. NaN where the triangle spans no plane.
extern "C" EMSCRIPTEN_KEEPALIVE double kolvanta_view_tilt(int which) {
    Racun r;
    KolvantaRacun(A, B, C, Q, R, &r);
    if (!r.ravan)
        return NAN;
    const Point n = Turned(Point(r.normala[0], r.normala[1], r.normala[2]), xangle, yangle);
    if (which == 1)
        return std::acos(std::min(1.0, std::fabs(n.z) / Norma(n))) * DegreesInRadian;
    const Point g = Turned(r.teziste, xangle, yangle);
    const Point sight(g.x, g.y, g.z - EyeZ);
    return std::asin(std::min(1.0, std::fabs(EyeZ * n.z - r.pomak) / (Norma(n) * Norma(sight)))) *
           DegreesInRadian;
}

// --- The demonstration ------------------------------------------------------------
// The page keeps the person's steps to undo them (web/page/undo.js); the
// demonstration is one step, whole, and a scene that the page sets (a
// case, a typed value) ends it first.

// Whether the demonstration runs: switched on by key B and not yet past its
// last phase (after which it stands still until B switches it off).
extern "C" EMSCRIPTEN_KEEPALIVE int kolvanta_demo_running() { return DemoRunning() ? 1 : 0; }

// Stops the demonstration where it stands, as key B does while it runs.
extern "C" EMSCRIPTEN_KEEPALIVE void kolvanta_stop_demo() { StopDemo(); }
