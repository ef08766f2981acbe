// glfw2.h: the window library as this program uses it.
//
// The program was written against the version-2 interface of GLFW: one
// window, callbacks without a window argument, key repeat and cursor hiding
// switched by glfwEnable / glfwDisable, a buffer swap that polls the events
// first, and the version-2 key codes. This header is that interface and
// nothing else; each platform implements it in a file of its own:
// glfw2.cpp on top of GLFW 3 on the desktop (the only file that sees GLFW 3
// itself; its own workings are in glfw2_desktop.h), web/glfw2_web.cpp on a
// page's canvas in the browser (what differs there is listed at its top).
// The names and numbers below are the version-2 ones, kept in namespace
// glfw2 so that they can never be confused with GLFW 3's.
//
// What the program relies on, and what the layer does to give it:
//  - glfwSwapBuffers polls the window's events first, so every callback runs
//    inside the swap, between two frames; a close request from the window
//    system closes the window there, and GLFW_OPENED then reads 0.
//  - Keys arrive with version-2 codes: Escape 257, Up 283, Down 284, Left 285,
//    Right 286, a letter as the code of its uppercase letter whatever the
//    state of Shift, other printable keys as their character. Keys without a
//    code in this set (function keys, modifiers, keypad) are not delivered.
//  - With GLFW_KEY_REPEAT enabled the system's key repeats arrive as presses
//    (action 1); with it disabled they are dropped.
//  - glfwGetKey reports a key that was pressed since the last query as down,
//    even if it is already up again, so that a quick tap of Escape between
//    two frames is never lost.
//  - The reported position is virtual, whatever the cursor mode: it starts
//    at (0, 0) when the window opens, moves only by the mouse's own motion
//    (never by the pointer's place on the screen or by the library's own
//    warps of the pointer) and is not limited to the window. With
//    GLFW_MOUSE_CURSOR disabled the cursor is also hidden and held in the
//    window while it has the focus. The full-screen window starts with the
//    cursor disabled, and takes the focus when it opens, so that it holds
//    the pointer even where no window manager hands it the focus.
//  - Without the focus the window does not hold the pointer, and the
//    full-screen window stays on the screen (it is not iconified): the position
//    stays where it stood and mouse buttons are not delivered (nor is the
//    click that gives the focus back); with the focus back it goes on from
//    there. A click that gives the window the focus (on the window
//    manager's title bar, say) ends where it began: the pointer is taken
//    only once its button is up.
//  - The program draws for the size it opened the window with, in its own
//    pixels. Where the window manager or the screen gives the window another
//    size (maximised, resized, a full-screen mode the screen does not have),
//    the picture keeps its proportions and fills the largest such area of
//    the window, centred, the rest cleared black; the position moves by the
//    mouse's motion converted to those pixels.
//  - Registering the mouse-position callback reports the current position
//    once. Registrations made while no window is open are ignored.
#ifndef KOLVANTA_GLFW2_H
#define KOLVANTA_GLFW2_H

namespace glfw2 {

// Key and button actions.
constexpr int GLFW_RELEASE = 0;
constexpr int GLFW_PRESS = 1;

// Keys the program names. Printable keys use their (uppercase) character.
constexpr int GLFW_KEY_ESC = 257;
constexpr int GLFW_KEY_UP = 283;
constexpr int GLFW_KEY_DOWN = 284;
constexpr int GLFW_KEY_LEFT = 285;
constexpr int GLFW_KEY_RIGHT = 286;

constexpr int GLFW_MOUSE_BUTTON_LEFT = 0;

// Window modes of glfwOpenWindow.
constexpr int GLFW_WINDOW = 0x10001;
constexpr int GLFW_FULLSCREEN = 0x10002;

// glfwGetWindowParam: nonzero while the window is open.
constexpr int GLFW_OPENED = 0x20001;
// glfwOpenWindowHint: number of multisample samples asked for.
constexpr int GLFW_FSAA_SAMPLES = 0x20013;

// glfwEnable / glfwDisable.
constexpr int GLFW_MOUSE_CURSOR = 0x30001;
constexpr int GLFW_KEY_REPEAT = 0x30005;

typedef void (*GLFWkeyfun)(int key, int action);
typedef void (*GLFWmouseposfun)(int x, int y);
typedef void (*GLFWmousebuttonfun)(int button, int action);

int glfwInit();
void glfwTerminate();
void glfwOpenWindowHint(int target, int hint);
int glfwOpenWindow(int width, int height, int redbits, int greenbits, int bluebits, int alphabits,
                   int depthbits, int stencilbits, int mode);
void glfwSetWindowTitle(const char* title);
int glfwGetWindowParam(int param);
void glfwSwapBuffers();
void glfwEnable(int token);
void glfwDisable(int token);
int glfwGetKey(int key);
void glfwGetMousePos(int* x, int* y);
void glfwSetKeyCallback(GLFWkeyfun callback);
void glfwSetMousePosCallback(GLFWmouseposfun callback);
void glfwSetMouseButtonCallback(GLFWmousebuttonfun callback);

} // namespace glfw2

#endif
