// task_text.h: a teacher's task and worksheet written as text, as the
// page's links carry them.
//
// A task follows the scene in the link (scene_text.h):
//     A=...&p=Q&goal=vertex-A&move=QR&say=Provuci%20du%C5%BE%20kroz%20teme%20A
// its goal by name, the points the student may move, and the teacher's own
// words, percent-encoded UTF-8. A worksheet of such tasks is one part of the
// link, versioned and checksummed (ReadSheet). These are the only readers of
// that text, with the scene reader's rules: exactly that grammar, within its
// limits, a fault by name, and a whole task or none. They need nothing of
// the browser, so the unit tests run them natively and under Node alike.
#ifndef KOLVANTA_TASK_TEXT_H
#define KOLVANTA_TASK_TEXT_H

#include "scene_text.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tasktext {

// The goals by name, in the order of Task::goal. The page decides each
// (web/page/tasks.js, its one table of goals); "along" is the page's own
// view goal (seen along the segment), which the maker does not offer.
constexpr int GoalCount = 15;
constexpr const char* GoalNames[GoalCount] = {
    "point", "vertex-A", "vertex-B", "vertex-C", "edge-AB", "edge-BC", "edge-CA", "piece",
    "ends",  "across",   "short",    "parallel", "miss",    "find",    "along"};
// The goal that the student answers by typing, the scene staying as given:
// no point moves.
constexpr int FindGoal = 13;

// The teacher's words: at most SayLimit characters (code points).
constexpr std::size_t SayLimit = 300;

// All five points movable, bits in the order of scenetext::PointNames.
constexpr unsigned AllPoints = (1u << scenetext::PointCount) - 1;

struct Task {
    int goal = 0;              // into GoalNames
    unsigned move = AllPoints; // the movable points, a bit each by scenetext::PointNames
    std::string say;           // the teacher's words, UTF-8, as she wrote them
};

// Why a text could not be read. The numbers are the page's too (it words
// each one, by the names that kolvanta_facts gives): keep them as they are.
enum class Fault {
    None = 0,
    NoValue = 1,        // a part without "=", or without a name before it
    UnknownName = 2,    // a name other than goal, move, say
    Twice = 3,          // a name that came before
    NoGoal = 4,         // no goal= part
    UnknownGoal = 5,    // a goal not in GoalNames
    UnknownPoint = 6,   // a letter in move= other than A B C Q R
    MoveOrder = 7,      // move= names a point twice or out of the order A B C Q R
    FindMoves = 8,      // a find task with a point to move
    SayNotText = 9,     // say= is not percent-encoded UTF-8
    SayTooLong = 10,    // more than SayLimit characters
    SayControl = 11,    // a control or a bidirectional embedding, override or isolate
    TooLong = 12,       // a text longer than its limit
    SheetVersion = 13,  // a worksheet of a version that this reader does not know
    SheetChecksum = 14, // a worksheet whose checksum is not its tasks'
    NotASheet = 15,     // a worksheet not of its form, or of no task or over SheetLimit
    BadScene = 16       // a worksheet's task whose scene does not read (ReadScene)
};
constexpr int FaultCount = 17;
constexpr const char* FaultNames[FaultCount] = {
    "none",         "noValue",      "unknownName",   "twice",      "noGoal",     "unknownGoal",
    "unknownPoint", "moveOrder",    "findMoves",     "sayNotText", "sayTooLong", "sayControl",
    "tooLong",      "sheetVersion", "sheetChecksum", "notASheet",  "badScene"};

struct Reading {
    Fault fault = Fault::None;
    std::string part; // the part that could not be read, as written
};

// The longest task text read, in characters.
constexpr std::size_t TaskLimit = 4000;

// Reads a task: parts joined by "&" (empty parts skipped), each a name, "="
// and its value, each name once at most:
//   goal  one of GoalNames;
//   move  the movable points' letters, each once, in the order A B C Q R
//         (none for none); left out, all five, or none for "find";
//   say   the teacher's words: UTF-8, each byte as itself or as %XX (hex,
//         either case), at most SayLimit characters, no control character
//         (U+0000..U+001F, U+007F..U+009F) and no bidirectional embedding,
//         override or isolate (U+202A..U+202E, U+2066..U+2069); left out,
//         none.
// Returns Fault::None and the task in *task when the whole text reads;
// otherwise the first part that does not, and *task as it was.
Reading ReadTask(const std::string& text, Task* task);

// A worksheet's task: its start scene and the task.
struct SheetTask {
    scenetext::Scene scene;
    std::string sceneText; // the scene as written, its parts joined by "&"
    Task task;
};

// The most tasks of a worksheet, and the longest worksheet read.
constexpr std::size_t SheetLimit = 10;
constexpr std::size_t SheetTextLimit = 12000;
// The version that the page writes; a later page reads every version it
// has written as it was.
constexpr int SheetVersion = 1;

struct Sheet {
    std::vector<SheetTask> tasks; // in order
    std::string checksum;         // as the text carries it
};

struct SheetReading {
    Fault fault = Fault::None; // the worksheet as a whole
    // The first of its tasks that did not read (and was left out), 1 for
    // the first, or 0; its fault and its text.
    int task = 0;
    Fault taskFault = Fault::None;
    std::string part;
};

// The checksum of a worksheet's tasks' text: FNV-1a of its bytes, 32 bits,
// in base 36, lowercase.
std::string Checksum(const std::string& text);

// Reads a worksheet, as the link's "tasks=" part carries it (version 1):
//     1~<checksum>!<task>!<task>...
// 1 to SheetLimit tasks, each
//     <scene>~<goal>~<move>~<say>
// the scene's parts joined by ";" rather than "&" (read by ReadScene over
// `defaults`), the goal by name, the movable points' letters (as move=), and
// the words as base64url (RFC 4648, no padding) of their UTF-8 (as say=
// holds them once decoded). The checksum is Checksum of all that follows
// the first "!". The whole text within SheetTextLimit.
// A worksheet that reads as a whole gives Fault::None and *sheet: its
// tasks that read, in order; a task that does not is left out and named in
// the result (the first such). Otherwise the fault, and *sheet as it was.
SheetReading ReadSheet(const std::string& text, const scenetext::Scene& defaults, Sheet* sheet);

} // namespace tasktext

#endif
