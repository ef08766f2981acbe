// glfw2_web.cpp: the version-2 window interface of ../glfw2.h in a browser
// page, on the page's canvas (the browser build's counterpart of glfw2.cpp).
//
// The "window" is the canvas that the page hands the program; it opens with
// a WebGL context (kolvanta_web.js) and stays open until glfwTerminate: a
// page has no close request. The swap ends the frame: it sends the GL 1
// layer's last batch and the frame to WebGL (nothing when the frame would
// draw the last picture again), flushes standard output so that the page
// has the frame's whole report, and waits for the browser's next animation
// frame (through Asyncify, so the program's own frame loop runs at the
// display's pace and rests while the page is hidden). Then it hands the
// input events that arrived meanwhile to the program's callbacks, as the
// desktop's swap does. Output: the picture goes to the canvas; nothing is
// printed here.
//
// What differs from the desktop, and why:
//  - The position is the pointer's own place over the picture, in the
//    program's pixels whatever the picture's size on the screen: a page
//    cannot hold the pointer without the pointer lock, which wants a click
//    first and takes Escape for itself. Over the picture the system pointer
//    is hidden while the program asks for it to be.
//  - Every click on the picture reaches the program, the first one too (it
//    also gives the picture the keyboard focus).
//  - Key repeats are the browser's (KeyboardEvent.repeat).
//  - Lines are one CSS pixel wide, as many device pixels as the page's
//    drawing buffer has for each CSS pixel (kolvanta_web.js), so they look
//    the same on every screen.
//  - The window's title is not shown (glfwSetWindowTitle).
#include "glfw2.h"
#include "glfw2_web.h"
#include "gl1_web.h"

#include <GL/gl.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>

extern "C" {
// kolvanta_web.js
int browser_open(int width, int height, int samples, int depth, int stencil, const int* layout,
                 int count);
void browser_close();
void browser_cursor_hidden(int hidden);
int browser_next_event(int* ints, double* doubles, char* code, int size);
void browser_buffer_size(int* width, int* height, int* lineWidth);
void browser_wait_frame();
}

namespace {

using namespace glfw2;

// --- The events from kolvanta_web.js ------------------------------------------------
// browser_next_event returns an event's type, or 0 when none waits, and
// fills two arrays: ints and doubles, indexed as below. kolvanta_web.js
// names the same numbers (KolvantaWeb.event, .ints, .doubles): the window
// layer hands it these (Layout) when it opens, and it opens no window for a
// layout other than its own.
enum EventType { NoEvent = 0, KeyEvent = 1, MoveEvent = 2, ButtonEvent = 3 };
enum EventInt {
    ActionInt = 0, // 1 press, 0 release (key and button events)
    DetailInt = 1, // a key's repeat flag, or a button's DOM number
    IntCount = 2
};
enum EventDouble {
    XDouble = 0,      // CSS pixels from the canvas's left edge
    YDouble = 1,      // CSS pixels from the canvas's top edge
    WidthDouble = 2,  // the canvas's width on the page, CSS pixels
    HeightDouble = 3, // the canvas's height on the page, CSS pixels
    DoubleCount = 4
};

// What kolvanta_web.js checks against its own numbers at browser_open, in
// this order: the event types, the ints' and the doubles' places (each list
// with its count), and the GL 1 layer's vertex (its bytes and its colour's
// offset, which gl1_webgl.cpp checks on this side).
const int Layout[] = {KeyEvent,
                      MoveEvent,
                      ButtonEvent,
                      ActionInt,
                      DetailInt,
                      IntCount,
                      XDouble,
                      YDouble,
                      WidthDouble,
                      HeightDouble,
                      DoubleCount,
                      static_cast<int>(sizeof(gl1web::Vertex)),
                      static_cast<int>(offsetof(gl1web::Vertex, r))};

// Version-2 code of the key left of Z on ISO keyboards (the DOM's
// IntlBackslash): GLFW's number of its second non-US key (GLFW_KEY_WORLD_2),
// which the desktop layer passes on unchanged, as it does every printable key.
constexpr int KeyIntlBackslash = 162;

// --- The layer's state ---------------------------------------------------------------
// State of each version-2 key code: up, down, or up again but not yet
// reported down by glfwGetKey (GLFW's sticky keys).
enum KeyState : unsigned char { Up, Down, Stuck };

// All that the layer knows, in one place, as in the desktop's glfw2.cpp. A
// value-initialised Layer is the state before the first window:
// glfwTerminate returns to it as a whole.
struct Layer {
    bool open = false;      // the canvas is the program's window
    int fsaaSamples = 0;    // multisample samples asked for the next window
    bool keyRepeat = false; // deliver the browser's key repeats as presses
    int ownWidth = 0;       // width the program draws for, its pixels
    int ownHeight = 0;      // height the program draws for, its pixels
    int cursorX = 0;        // position the program sees, its pixels from the left
    int cursorY = 0;        // position the program sees, its pixels from the top
    int bufferWidth = 0;    // the canvas's drawing buffer, device pixels
    int bufferHeight = 0;   // the canvas's drawing buffer, device pixels
    int lineWidth = 0;      // width of the lines last drawn, 64ths of a device pixel

    KeyState keys[512] = {}; // by version-2 key code, all Up

    GLFWkeyfun keyCallback = nullptr;                 // the program's, or none
    GLFWmouseposfun mousePosCallback = nullptr;       // the program's, or none
    GLFWmousebuttonfun mouseButtonCallback = nullptr; // the program's, or none
};

Layer layer;

// The picture fills the whole drawing buffer: the page keeps the canvas in
// the picture's proportions.
void ApplyViewport() {
    int width, height, lineWidth;
    browser_buffer_size(&width, &height, &lineWidth);
    if (width == layer.bufferWidth && height == layer.bufferHeight)
        return;
    layer.bufferWidth = width;
    layer.bufferHeight = height;
    glViewport(0, 0, width, height);
}

void OnKey(const char* code, int action, bool repeat) {
    const int key = web::KeyFromDomCode(code);
    if (key < 0 || (repeat && !layer.keyRepeat))
        return;
    if (action == GLFW_RELEASE) {
        if (layer.keys[key] != Down)
            return; // a release without its press, as GLFW drops it
        layer.keys[key] = Stuck;
    } else {
        layer.keys[key] = Down;
    }
    if (layer.keyCallback != nullptr)
        layer.keyCallback(key, action);
}

void OnMove(const double* place) {
    const int x = web::ProgramPixel(place[XDouble], place[WidthDouble], layer.ownWidth);
    const int y = web::ProgramPixel(place[YDouble], place[HeightDouble], layer.ownHeight);
    if (x == layer.cursorX && y == layer.cursorY)
        return;
    layer.cursorX = x;
    layer.cursorY = y;
    if (layer.mousePosCallback != nullptr)
        layer.mousePosCallback(x, y);
}

// A press or release lands where it happened: the position moves there first.
void OnButton(int button, int action, const double* place) {
    OnMove(place);
    if (layer.mouseButtonCallback != nullptr)
        layer.mouseButtonCallback(web::ButtonFromDom(button), action);
}

void PollEvents() {
    int ints[IntCount];
    double doubles[DoubleCount];
    char code[32];
    for (;;) {
        const int type = browser_next_event(ints, doubles, code, sizeof code);
        if (type == NoEvent || !layer.open)
            return;
        const int action = ints[ActionInt] != 0 ? GLFW_PRESS : GLFW_RELEASE;
        if (type == KeyEvent)
            OnKey(code, action, ints[DetailInt] != 0);
        else if (type == MoveEvent)
            OnMove(doubles);
        else if (type == ButtonEvent)
            OnButton(ints[DetailInt], action, doubles);
    }
}

} // namespace

// --- The plain arithmetic ------------------------------------------------------

namespace glfw2::web {

int KeyFromDomCode(const char* code) {
    struct Named {
        const char* code;
        int key;
    };
    static const Named named[] = {
        {"Escape", GLFW_KEY_ESC},
        {"ArrowUp", GLFW_KEY_UP},
        {"ArrowDown", GLFW_KEY_DOWN},
        {"ArrowLeft", GLFW_KEY_LEFT},
        {"ArrowRight", GLFW_KEY_RIGHT},
        {"Space", ' '},
        {"Quote", '\''},
        {"Comma", ','},
        {"Minus", '-'},
        {"Period", '.'},
        {"Slash", '/'},
        {"Semicolon", ';'},
        {"Equal", '='},
        {"BracketLeft", '['},
        {"Backslash", '\\'},
        {"BracketRight", ']'},
        {"Backquote", '`'},
        {"IntlBackslash", KeyIntlBackslash},
    };
    if (code == nullptr)
        return -1;
    for (const Named& n : named)
        if (std::strcmp(code, n.code) == 0)
            return n.key;
    if (std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z' && code[4] == 0)
        return code[3];
    if (std::strncmp(code, "Digit", 5) == 0 && code[5] >= '0' && code[5] <= '9' && code[6] == 0)
        return code[5];
    return -1;
}

int ButtonFromDom(int button) {
    if (button == 1)
        return 2;
    if (button == 2)
        return 1;
    return button;
}

int ProgramPixel(double offset, double extent, int own) {
    if (!(extent > 0))
        return 0;
    return static_cast<int>(std::floor(offset * own / extent));
}

} // namespace glfw2::web

namespace glfw2 {

// --- Library and window ----------------------------------------------------------

int glfwInit() { return 1; }

void glfwTerminate() {
    if (layer.open)
        browser_close();
    layer = Layer{};
}

void glfwOpenWindowHint(int target, int hint) {
    if (target == GLFW_FSAA_SAMPLES)
        layer.fsaaSamples = hint;
}

// The colour depth is the browser's and the canvas is opaque; depth and
// stencil buffers are there when asked for. The opening takes a few of the
// browser's tasks (kolvanta_web.js), through Asyncify, as the swap's wait.
// The mode is ignored: the page offers full screen with a button, since a
// page may take the screen only when the person asks.
int glfwOpenWindow(int width, int height, int, int, int, int, int depthbits, int stencilbits, int) {
    if (layer.open || !browser_open(width, height, layer.fsaaSamples, depthbits, stencilbits,
                                    Layout, sizeof Layout / sizeof Layout[0]))
        return 0;
    layer.open = true;
    layer.ownWidth = width;
    layer.ownHeight = height;
    layer.cursorX = layer.cursorY = 0;
    std::memset(layer.keys, Up, sizeof layer.keys);
    layer.bufferWidth = layer.bufferHeight = -1;
    ApplyViewport();
    return 1;
}

// The title is not shown: the canvas has no title bar, and the page names
// the picture itself, in the page's language (its accessible name), and
// has its own title. The window's title must not take the place of either.
void glfwSetWindowTitle(const char*) {}

int glfwGetWindowParam(int param) { return param == GLFW_OPENED && layer.open ? 1 : 0; }

void glfwSwapBuffers() {
    if (!layer.open)
        return;
    gl1web::Flush();
    int width, height, lineWidth;
    browser_buffer_size(&width, &height, &lineWidth);
    // Nothing is drawn for a picture that stands still, unless its lines
    // are to be drawn at another width (a zoom that keeps the buffer's size).
    if (!gl1web::EndFrame(width, height) && lineWidth != layer.lineWidth)
        gl1web::DrawAgain();
    layer.lineWidth = lineWidth;
    std::fflush(stdout);
    browser_wait_frame();
    PollEvents();
    if (layer.open)
        ApplyViewport(); // the next frame is drawn for the canvas as it is now
}

// --- Input modes and queries -------------------------------------------------------

void glfwEnable(int token) {
    if (token == GLFW_KEY_REPEAT)
        layer.keyRepeat = true;
    else if (token == GLFW_MOUSE_CURSOR && layer.open)
        browser_cursor_hidden(0);
}

void glfwDisable(int token) {
    if (token == GLFW_KEY_REPEAT)
        layer.keyRepeat = false;
    else if (token == GLFW_MOUSE_CURSOR && layer.open)
        browser_cursor_hidden(1);
}

int glfwGetKey(int key) {
    if (!layer.open || key < 0 || key >= static_cast<int>(sizeof layer.keys))
        return GLFW_RELEASE;
    if (layer.keys[key] == Stuck) {
        layer.keys[key] = Up;
        return GLFW_PRESS;
    }
    return layer.keys[key] == Down ? GLFW_PRESS : GLFW_RELEASE;
}

void glfwGetMousePos(int* x, int* y) {
    *x = layer.cursorX;
    *y = layer.cursorY;
}

// --- Callbacks -------------------------------------------------------------------

void glfwSetKeyCallback(GLFWkeyfun callback) {
    if (layer.open)
        layer.keyCallback = callback;
}

void glfwSetMousePosCallback(GLFWmouseposfun callback) {
    if (!layer.open)
        return;
    layer.mousePosCallback = callback;
    if (callback != nullptr)
        callback(layer.cursorX, layer.cursorY);
}

void glfwSetMouseButtonCallback(GLFWmousebuttonfun callback) {
    if (layer.open)
        layer.mouseButtonCallback = callback;
}

} // namespace glfw2
