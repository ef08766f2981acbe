// selection.cpp: what the page reads of the program between two frames, for
// its point buttons (web/kolvanta.html): which point is selected, however it
// was selected. Linked into the browser's program only; prints nothing.
#include "seminarski.h"

#include <emscripten/emscripten.h>

// The selected point: 0..4 for A, B, C, R, Q, as Links holds them.
extern "C" EMSCRIPTEN_KEEPALIVE int kolvanta_selected_point() { return Index; }
