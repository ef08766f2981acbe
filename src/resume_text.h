// resume_text.h: the state a learning platform keeps between two visits of
// the page (its suspend data), written and read as text.
//
// The page, run as a package on a school's platform, leaves the platform
// its state as the student goes, and reads it back at the next visit:
//     v=2;sheet=k3x9q0;done=0,2;right=2;asked=3;scene=A=0,5,0&...&p=A
// the worksheet that it was made for, by its checksum; the positions of
// that worksheet's tasks done (0 the first), in its order; the guesses
// right and checked; and the scene, as the page's links write it
// (scene_text.h). ReadResume is the only reader of that text and keeps the
// scene reader's rules: it refuses anything that is not exactly of that
// form, within its limits, and gives a whole state or none. A state of
// another worksheet than the one open is refused as such. The first form,
//     v=1;done=vertex,along;right=2;asked=3;scene=...
// kept by the packages of the page's own worksheet before worksheets had
// checksums, names that worksheet's tasks done by their names; it still
// reads where that worksheet is open, so that an attempt survives a new
// package. It needs nothing of the browser.
#ifndef KOLVANTA_RESUME_TEXT_H
#define KOLVANTA_RESUME_TEXT_H

#include "scene_text.h"

#include <string>
#include <vector>

namespace resumetext {

// A worksheet holds 1 to TaskLimit tasks; a state's done tasks are bits by
// their positions (bit 0 the first).
constexpr int TaskLimit = 10;

// A worksheet's checksum: 1 to ChecksumLimit of 0-9 and a-z.
constexpr std::size_t ChecksumLimit = 16;

// The longest text read, in characters: a SCORM 1.2 platform keeps 4096
// characters of suspend data at most.
constexpr std::size_t Limit = 4096;

// Counts of guesses lie from 0 to CountLimit, in four digits at most.
constexpr int CountLimit = 9999;

// The worksheet open in the page, which a state must be of.
struct Sheet {
    std::string checksum; // its checksum, as the state names it
    int count = 0;        // its tasks, 1..TaskLimit
    // The names of its tasks, in its order, by which a state of the first
    // form names them: the page's own worksheet's; none for any other.
    std::vector<std::string> names;
};

struct State {
    unsigned done = 0;      // the tasks done, a bit each by their positions
    int right = 0;          // guesses right, 0..asked
    int asked = 0;          // guesses checked, 0..CountLimit
    scenetext::Scene scene; // the scene, scene units and degrees
};

// Why a text could not be read. The numbers are the page's too: keep them.
enum class Fault {
    None = 0,
    TooLong = 1,   // more than Limit characters
    NotAState = 2, // not "v=2;sheet=...;done=...;right=...;asked=...;scene=..." in that order,
                   // nor "v=1;done=...;right=...;asked=...;scene=..."
    BadTasks = 3,  // done names a task twice, out of order, or beyond the worksheet
    BadCount = 4,  // right or asked not a count, or right more than asked
    BadScene = 5,  // the scene does not read (ReadScene)
    OtherSheet = 6 // a state of another worksheet than `sheet` (of the first form: `sheet`
                   // has no names)
};

// Reads a state: exactly the six parts above, joined by ";", each once in
// that order. sheet is a checksum (ChecksumLimit characters of 0-9 a-z at
// most, at least one), which must be sheet.checksum; done lists positions
// in decimal joined by ",", each once, in increasing order, each less than
// sheet.count, or none; right and asked are counts in decimal with no
// leading zero; scene is a scene's text over `defaults`, as ReadScene reads
// it. Returns Fault::None and the state in *state when the whole text
// reads; otherwise the fault, and *state as it was: never half a state.
// A `sheet` of no tasks or more than TaskLimit reads no state (BadTasks).
// A state of the first form has no sheet part, and its done lists names of
// sheet.names joined by ",", each once, in their order.
Fault ReadResume(const std::string& text, const scenetext::Scene& defaults, const Sheet& sheet,
                 State* state);

} // namespace resumetext

#endif
