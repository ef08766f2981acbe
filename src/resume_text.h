// resume_text.h: the state a learning platform keeps between two visits of
// the page (its suspend data), written and read as text.
//
// The page, run as a package on a school's platform, leaves the platform
// its state as the student goes, and reads it back at the next visit:
//     v=1;done=vertex,along;right=2;asked=3;scene=A=0,5,0&...&p=A
// the worksheet's tasks done, in the worksheet's order; the guesses right
// and checked; and the scene, as the page's links write it (scene_text.h).
// ReadResume is the only reader of that text and keeps the scene reader's
// rules: it refuses anything that is not exactly of that form, within its
// limits, and gives a whole state or none. It needs nothing of the browser.
#ifndef KOLVANTA_RESUME_TEXT_H
#define KOLVANTA_RESUME_TEXT_H

#include "scene_text.h"

#include <string>

namespace resumetext {

// The worksheet's tasks, in its order; a state's done tasks are bits in
// this order (bit 0 the first). The page's tasks carry these names.
constexpr int TaskCount = 5;
constexpr const char* TaskNames[TaskCount] = {"vertex", "plane", "along", "miss", "ends"};

// The longest text read, in characters: a SCORM 1.2 platform keeps 4096
// characters of suspend data at most.
constexpr std::size_t Limit = 4096;

// Counts of guesses lie from 0 to CountLimit, in four digits at most.
constexpr int CountLimit = 9999;

struct State {
    unsigned done = 0;      // the tasks done, a bit each by TaskNames' order
    int right = 0;          // guesses right, 0..asked
    int asked = 0;          // guesses checked, 0..CountLimit
    scenetext::Scene scene; // the scene, scene units and degrees
};

// Why a text could not be read. The numbers are the page's too: keep them.
enum class Fault {
    None = 0,
    TooLong = 1,   // more than Limit characters
    NotAState = 2, // not "v=1;done=...;right=...;asked=...;scene=..." in that order
    BadTasks = 3,  // done names a task twice, out of order, or one not in TaskNames
    BadCount = 4,  // right or asked not a count, or right more than asked
    BadScene = 5   // the scene does not read (ReadScene)
};

// Reads a state: exactly the five parts above, joined by ";", each once in
// that order. done lists task names joined by ",", each once, in
// TaskNames' order, or none; right and asked are counts in decimal with no
// leading zero; scene is a scene's text over `defaults`, as ReadScene reads
// it. Returns Fault::None and the state in *state when the whole text
// reads; otherwise the fault, and *state as it was: never half a state.
Fault ReadResume(const std::string& text, const scenetext::Scene& defaults, State* state);

} // namespace resumetext

#endif
