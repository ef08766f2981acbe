// glfw2_desktop.h: the desktop window layer's own workings, beside glfw2.cpp.
//
// glfw2.cpp builds the interface of glfw2.h on GLFW 3. What it computes
// without a window is declared here, so that the unit tests
// (tests/unit/glfw2_test.cpp) can check it: the key mapping from GLFW 3, the
// virtual cursor and the letterbox. The browser build has none of it.
//
// Include this header before GLFW 3's: GLFW 3 defines macros of the same
// names as the version-2 constants (GLFW_KEY_UP is 283 in version 2 and 265
// in GLFW 3), so the constants are captured below under names that those
// macros cannot shadow.
#ifndef KOLVANTA_GLFW2_DESKTOP_H
#define KOLVANTA_GLFW2_DESKTOP_H

#include "glfw2.h"

#ifdef GLFW_VERSION_MAJOR
#error "glfw2_desktop.h must come before GLFW/glfw3.h"
#endif

// The version-2 codes of glfw2.h, for code that also sees GLFW 3's macros.
constexpr int V2Press = glfw2::GLFW_PRESS;              // key or button down
constexpr int V2Release = glfw2::GLFW_RELEASE;          // key or button up
constexpr int V2KeyEsc = glfw2::GLFW_KEY_ESC;           // key code of Escape
constexpr int V2KeyUp = glfw2::GLFW_KEY_UP;             // key code of Up
constexpr int V2KeyDown = glfw2::GLFW_KEY_DOWN;         // key code of Down
constexpr int V2KeyLeft = glfw2::GLFW_KEY_LEFT;         // key code of Left
constexpr int V2KeyRight = glfw2::GLFW_KEY_RIGHT;       // key code of Right
constexpr int V2Fullscreen = glfw2::GLFW_FULLSCREEN;    // window mode
constexpr int V2Opened = glfw2::GLFW_OPENED;            // window parameter
constexpr int V2FsaaSamples = glfw2::GLFW_FSAA_SAMPLES; // window hint
constexpr int V2MouseCursor = glfw2::GLFW_MOUSE_CURSOR; // glfwEnable token
constexpr int V2KeyRepeat = glfw2::GLFW_KEY_REPEAT;     // glfwEnable token

namespace glfw2 {

// The plain arithmetic of the layer, kept apart so that it can be tested
// without a window. Arguments named key3 / action3 are GLFW 3 values.
namespace detail {

// Version-2 code of a GLFW 3 key, or -1 for a key that is not delivered.
int KeyFromGlfw3(int key3);
// GLFW 3 key of a version-2 code, or -1 when there is none.
int KeyToGlfw3(int key2);
// Version-2 action of a GLFW 3 key action: 1 press, 0 release, -1 drop.
int ActionFromGlfw3(int action3, bool repeatEnabled);

// The virtual cursor: a position in the program's pixels that follows the
// motion of the reported GLFW 3 positions (screen pixels), whatever their
// origin.
struct VirtualCursor {
    double x = 0, y = 0;         // virtual position, the program's pixels
    double lastX = 0, lastY = 0; // last GLFW 3 position seen, screen pixels
    double scale = 1;            // screen pixels per pixel of the program

    // Puts the virtual position at (0, 0), with (rawX, rawY) as the base.
    void Reset(double rawX, double rawY);
    // Takes (rawX, rawY) as the new base without moving the position.
    void Resync(double rawX, double rawY);
    // Moves the position by the step from the base to (rawX, rawY).
    void Move(double rawX, double rawY);
    int X() const;
    int Y() const;
};

// Where a picture drawn for ownWidth x ownHeight pixels goes in a frame
// buffer of frameWidth x frameHeight: the largest area of the same
// proportions, centred (GL's convention: x, y of the lower-left corner).
struct Viewport {
    int x, y, width, height;
};
Viewport Letterbox(int frameWidth, int frameHeight, int ownWidth, int ownHeight);

// Screen pixels per pixel of the program in a window of windowWidth x
// windowHeight: the scale of Letterbox's area.
double PixelScale(int windowWidth, int windowHeight, int ownWidth, int ownHeight);

} // namespace detail

} // namespace glfw2

#endif
