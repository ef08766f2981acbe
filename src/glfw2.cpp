// glfw2.cpp: the version-2 window interface of glfw2.h, built on GLFW 3.
//
// One window at a time: it, its callbacks and input modes live in one Layer
// (below). GLFW 3's callbacks translate each event into its version-2 form and
// hand it to the program's callback, if one is registered. Nothing here
// prints: GLFW 3 reports errors only to an error callback, so a failure to
// start (no display) ends the program silently. Only where the environment
// sets KOLVANTA_GLFW_ERRORS (the tests do) does the layer set one, which
// writes each of GLFW's errors to standard error: the reason why a start
// failed, for the one reading a test's log.
//
// The position the program sees is kept here (VirtualCursor), from the steps
// between successive GLFW 3 positions. GLFW 3 moves the pointer itself when
// it takes the pointer (to the window's centre) and when it gives it back
// (to where it was taken), and on X11 the motion events of those moves may
// arrive later than its own record of them, so they would count as motion of
// the mouse: from wherever the pointer stood at start to the centre, say.
// So after every change of the focus, of the cursor mode or of the window's
// size or place (which move the centre, or the pointer's place in the
// window) the layer waits, inside the swap, until the X server has carried
// out every such move and their events have been read (XSync and a second
// poll), counting none of them, and takes a new base.
// Between those changes only the mouse moves the position. On Windows GLFW
// records its own moves at once; there the second poll simply finds nothing.
#include "glfw2_desktop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <GLFW/glfw3.h>
#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(_WIN32)
#include <dlfcn.h>
#include <link.h>
#endif

namespace {

// --- The layer's state ---------------------------------------------------------------
// All that the layer knows, in one place. A value-initialised Layer is the
// state before the first window: glfwTerminate returns to it as a whole.
struct Layer {
    GLFWwindow* window = nullptr; // the one window, or null while none is open
    int fsaaSamples = 0;          // multisample samples for the next window
    bool keyRepeat = false;       // deliver the system's key repeats as presses
    bool cursorDisabled = false;  // cursor hidden and held in the window

    glfw2::detail::VirtualCursor cursor; // the position the program sees, its pixels
    int ownWidth = 0, ownHeight = 0;     // size the program draws for, its pixels
    int frameWidth = 0, frameHeight = 0; // the window's frame buffer, pixels
    bool viewportStale = false;          // frame buffer resized since the last viewport

    bool focused = false;           // the window has the keyboard focus
    bool focusedBeforePoll = false; // it had it when the current poll began
    // The focus came with a mouse button down (a click on the title bar's
    // buttons, say): the pointer is taken only once the button is up.
    bool captureWaits = false;
    // The pointer's base is not to be trusted: the focus, the cursor mode or
    // the window's size changed, and GLFW 3 may have moved the pointer. No
    // motion counts until Settle has taken a new base.
    bool unsettled = false;
    unsigned changes = 0; // count of such changes, to see one during a poll

    glfw2::GLFWkeyfun keyCallback = nullptr;
    glfw2::GLFWmouseposfun mousePosCallback = nullptr;
    glfw2::GLFWmousebuttonfun mouseButtonCallback = nullptr;
};

Layer layer;

// Something moved the pointer's base (see Layer::unsettled).
void MarkUnsettled() {
    layer.unsettled = true;
    ++layer.changes;
}

// Whether a mouse button is down, wherever the pointer is. On X11 a click on
// the window manager's frame gives the window the focus while the button is
// still down. On Windows GLFW 3 itself waits for the end of such a click.
bool ButtonHeld() {
#ifdef _WIN32
    return false;
#else
    Window root, child;
    int rootX, rootY, x, y;
    unsigned int mask = 0;
    XQueryPointer(glfwGetX11Display(), glfwGetX11Window(layer.window), &root, &child, &rootX,
                  &rootY, &x, &y, &mask);
    return (mask & (Button1Mask | Button2Mask | Button3Mask)) != 0;
#endif
}

void ApplyCursorMode();

// --- Events in -----------------------------------------------------------------------
// GLFW 3's callbacks, each turning one event into its version-2 form for the
// program's callback, or into the layer's state.

void OnKey(GLFWwindow*, int key3, int, int action3, int) {
    if (layer.keyCallback == nullptr)
        return;
    const int key = glfw2::detail::KeyFromGlfw3(key3);
    const int action = glfw2::detail::ActionFromGlfw3(action3, layer.keyRepeat);
    if (key < 0 || action < 0)
        return;
    layer.keyCallback(key, action);
}

// Only the mouse's own motion, while the window has the focus and holds the
// pointer, moves the position; anything else waits for the new base that
// Settle takes. While a click that gave the focus lasts, the pointer is free
// and its place in the window changes as the window manager moves or resizes
// the window (a click on the maximise button): none of that is motion.
void OnCursorPos(GLFWwindow*, double rawX, double rawY) {
    if (!layer.focused || layer.unsettled || layer.captureWaits)
        return;
    glfw2::detail::VirtualCursor& cursor = layer.cursor;
    const int oldX = cursor.X(), oldY = cursor.Y();
    cursor.Move(rawX, rawY);
    if (layer.mousePosCallback == nullptr || (cursor.X() == oldX && cursor.Y() == oldY))
        return;
    layer.mousePosCallback(cursor.X(), cursor.Y());
}

// Taking the focus, GLFW 3 takes the pointer (to the window's centre);
// losing it, it gives the pointer back (where it was taken). Either moves it.
// A click that gives the focus must end where it began, or the window
// manager drops it (the maximise button does nothing): GLFW 3 has just taken
// the pointer to the window's centre, so it gets it back until the button is
// up (glfwSwapBuffers).
void OnFocus(GLFWwindow*, int hasFocus) {
    layer.focused = hasFocus == GLFW_TRUE;
    MarkUnsettled();
    if (!layer.focused || !layer.cursorDisabled || layer.captureWaits || !ButtonHeld())
        return;
    layer.captureWaits = true;
    ApplyCursorMode();
}

// GLFW 3 reports the pointer's place in the window when it enters or leaves
// it (a grab that starts or ends, the window moved or resized under it), not
// a motion: the position waits for a new base.
void OnCursorEnter(GLFWwindow*, int) { MarkUnsettled(); }

// A click reaches the program only while the window has the focus, and not
// the click that gives it the focus back.
void OnMouseButton(GLFWwindow*, int button, int action3, int) {
    if (layer.mouseButtonCallback == nullptr || !layer.focused || !layer.focusedBeforePoll)
        return;
    layer.mouseButtonCallback(button, action3 == GLFW_PRESS ? V2Press : V2Release);
}

// A new size moves the window's centre, where GLFW 3 puts the held pointer
// back after every motion: its move there is no motion either.
void OnWindowSize(GLFWwindow*, int width, int height) {
    if (width <= 0 || height <= 0)
        return; // minimised: keep the last scale
    layer.cursor.scale = glfw2::detail::PixelScale(width, height, layer.ownWidth, layer.ownHeight);
    MarkUnsettled();
}

// A move of the window moves the pointer's place in it, though the pointer
// stands still: no motion either.
void OnWindowPos(GLFWwindow*, int, int) { MarkUnsettled(); }

void OnFramebufferSize(GLFWwindow*, int width, int height) {
    if (width <= 0 || height <= 0)
        return;
    layer.frameWidth = width;
    layer.frameHeight = height;
    layer.viewportStale = true;
}

// --- Window state out ------------------------------------------------------------------

// The picture goes into the largest area of its own proportions, centred;
// the program's clear still blackens the whole frame buffer around it.
void ApplyViewport() {
    const glfw2::detail::Viewport v = glfw2::detail::Letterbox(layer.frameWidth, layer.frameHeight,
                                                               layer.ownWidth, layer.ownHeight);
    glViewport(v.x, v.y, v.width, v.height);
    layer.viewportStale = false;
}

// Hides and holds the cursor, or gives it back (also while a click that gave
// the focus lasts).
void ApplyCursorMode() {
    if (layer.window == nullptr)
        return;
    const bool hold = layer.cursorDisabled && !layer.captureWaits;
    glfwSetInputMode(layer.window, GLFW_CURSOR, hold ? GLFW_CURSOR_DISABLED : GLFW_CURSOR_NORMAL);
    MarkUnsettled();
}

#ifndef _WIN32
// GLFW 3 on X11 measures the held pointer's motion from the last place in
// the window that a motion event reported, and after each poll puts the
// pointer back at the window's centre unless that last place is the centre
// already. When the window moves under a pointer that stands still, no
// event reports the pointer's new place in the window: a window manager
// that maximises the window just after GLFW 3 has centred the pointer in it
// leaves the pointer off the new centre while GLFW 3 still believes it
// there, and the first motion afterwards jumps by the window's move. So
// while the position settles, the layer sends the window a motion event
// with the pointer's true place in it, which reaches GLFW 3 after every
// event that the X server sent before; GLFW 3 takes it as its last place
// (and the step to it as motion, which counts for nothing while unsettled)
// and so centres the pointer again where needed.
void SendPointerPlace() {
    Display* display = glfwGetX11Display();
    const Window handle = glfwGetX11Window(layer.window);
    XEvent event{};
    XMotionEvent& motion = event.xmotion;
    unsigned int buttons;
    if (!XQueryPointer(display, handle, &motion.root, &motion.subwindow, &motion.x_root,
                       &motion.y_root, &motion.x, &motion.y, &buttons))
        return; // the pointer is on another screen
    motion.type = MotionNotify;
    motion.window = handle;
    motion.state = buttons;
    motion.time = CurrentTime;
    motion.same_screen = True;
    XSendEvent(display, handle, False, NoEventMask, &event);
}
#endif

// How many times Settle looks again when a poll brought further changes. A
// start without a window manager brings three in a row (focus in, out, in),
// each answered by GLFW 3 with a move of the pointer; four rounds see such a
// burst through with one to spare. The bound keeps a focus that flips on and
// on (two programs fighting for it) from holding up the frame: the base is
// then taken after the fourth round, and a late move may count once as
// motion.
constexpr int SettleRounds = 4;

// Waits until the pointer moves that GLFW 3 made for the changes marked
// since the last settling have been carried out and their events read
// (XSync, then a poll that counts no motion), then takes the new base. Runs
// inside the swap, so any other event read meanwhile reaches the program as
// usual.
void Settle() {
    for (int round = 0; round < SettleRounds; ++round) {
        const unsigned seen = layer.changes;
#ifndef _WIN32
        SendPointerPlace();
        XSync(glfwGetX11Display(), False);
#endif
        ::glfwPollEvents();
        if (layer.window == nullptr || layer.changes == seen)
            break;
    }
    if (layer.window == nullptr)
        return;
    double rawX, rawY;
    glfwGetCursorPos(layer.window, &rawX, &rawY);
    layer.cursor.Resync(rawX, rawY);
    layer.unsettled = false;
}

// GLFW 3 loads XInput for game controllers when it starts and unloads it in
// glfwTerminate. Wine's XInput leaves a thread running that then executes the
// unloaded code: the program crashed at its end, now and then, after its
// last frame ("Unhandled page fault" at an address inside xinput1_4.dll). So
// whichever XInput GLFW loaded stays loaded until the process ends.
void KeepXInputLoaded() {
#ifdef _WIN32
    for (const wchar_t* name : {L"xinput1_4.dll", L"xinput1_3.dll", L"xinput9_1_0.dll",
                                L"xinput1_2.dll", L"xinput1_1.dll"}) {
        HMODULE module;
        GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN, name, &module);
    }
#endif
}

// In a build with AddressSanitizer the leak check runs after the process
// has ended, and names each leak by the libraries on its allocation stack.
// The GL driver keeps a few blocks in its own globals for as long as it is
// loaded; GLFW 3 unloads it in glfwTerminate (closing the display), so those
// blocks look leaked, and their stacks end at addresses that no loaded
// library holds any more, which no suppression can name. So such a build
// keeps every library that is loaded when the window layer ends loaded until
// the process ends, and the leak check names the driver's frames
// (tests/lsan.supp suppresses its blocks by the driver's name, nothing else).
void KeepLibrariesLoaded() {
#if defined(__SANITIZE_ADDRESS__) && !defined(_WIN32)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // RTLD_NOLOAD only marks a library that is already loaded.
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

// Diagnostics for the tests: GLFW's own error code and text, on stderr.
void OnError(int code, const char* description) {
    std::fprintf(stderr, "GLFW error 0x%05X: %s\n", static_cast<unsigned>(code), description);
}

// GLFW 3 wants "don't care" where version 2 took 0 for "let GLFW choose".
int Bits(int bits) { return bits > 0 ? bits : GLFW_DONT_CARE; }

} // namespace

namespace glfw2 {

// --- The plain arithmetic ------------------------------------------------------

namespace detail {

int KeyFromGlfw3(int key3) {
    switch (key3) {
    case GLFW_KEY_ESCAPE:
        return V2KeyEsc;
    case GLFW_KEY_UP:
        return V2KeyUp;
    case GLFW_KEY_DOWN:
        return V2KeyDown;
    case GLFW_KEY_LEFT:
        return V2KeyLeft;
    case GLFW_KEY_RIGHT:
        return V2KeyRight;
    default:
        // GLFW 3 numbers its printable keys by their US character, with
        // letters uppercase, exactly as version 2 delivered them.
        return key3 >= GLFW_KEY_SPACE && key3 <= GLFW_KEY_WORLD_2 ? key3 : -1;
    }
}

int KeyToGlfw3(int key2) {
    switch (key2) {
    case V2KeyEsc:
        return GLFW_KEY_ESCAPE;
    case V2KeyUp:
        return GLFW_KEY_UP;
    case V2KeyDown:
        return GLFW_KEY_DOWN;
    case V2KeyLeft:
        return GLFW_KEY_LEFT;
    case V2KeyRight:
        return GLFW_KEY_RIGHT;
    default:
        if (key2 >= 'a' && key2 <= 'z')
            key2 -= 'a' - 'A';
        return KeyFromGlfw3(key2) == key2 ? key2 : -1;
    }
}

int ActionFromGlfw3(int action3, bool repeatEnabled) {
    switch (action3) {
    case GLFW_PRESS:
        return V2Press;
    case GLFW_RELEASE:
        return V2Release;
    case GLFW_REPEAT:
        return repeatEnabled ? V2Press : -1;
    default:
        return -1;
    }
}

void VirtualCursor::Reset(double rawX, double rawY) {
    x = y = 0;
    Resync(rawX, rawY);
}

void VirtualCursor::Resync(double rawX, double rawY) {
    lastX = rawX;
    lastY = rawY;
}

void VirtualCursor::Move(double rawX, double rawY) {
    x += (rawX - lastX) / scale;
    y += (rawY - lastY) / scale;
    Resync(rawX, rawY);
}

int VirtualCursor::X() const { return static_cast<int>(std::floor(x)); }
int VirtualCursor::Y() const { return static_cast<int>(std::floor(y)); }

// Rounded to whole pixels: at the program's own size, or any multiple of its
// proportions, the area is the whole frame buffer.
Viewport Letterbox(int frameWidth, int frameHeight, int ownWidth, int ownHeight) {
    const long long fw = frameWidth, fh = frameHeight, ow = ownWidth, oh = ownHeight;
    if (fw * oh >= fh * ow) { // wider than the picture: bars left and right
        const int width = static_cast<int>((2 * fh * ow + oh) / (2 * oh));
        return {(frameWidth - width) / 2, 0, width, frameHeight};
    }
    const int height = static_cast<int>((2 * fw * oh + ow) / (2 * ow));
    return {0, (frameHeight - height) / 2, frameWidth, height};
}

double PixelScale(int windowWidth, int windowHeight, int ownWidth, int ownHeight) {
    return std::min(static_cast<double>(windowWidth) / ownWidth,
                    static_cast<double>(windowHeight) / ownHeight);
}

} // namespace detail

// --- Library and window ----------------------------------------------------------

int glfwInit() {
    const char* diagnostics = std::getenv("KOLVANTA_GLFW_ERRORS");
    if (diagnostics != nullptr && *diagnostics != '\0')
        ::glfwSetErrorCallback(OnError);
    if (::glfwInit() != GLFW_TRUE)
        return 0;
    KeepXInputLoaded();
    return 1;
}

void glfwTerminate() {
    KeepLibrariesLoaded();
    ::glfwTerminate();
    layer = Layer{};
}

void glfwOpenWindowHint(int target, int hint) {
    if (target == V2FsaaSamples)
        layer.fsaaSamples = hint;
}

int glfwOpenWindow(int width, int height, int redbits, int greenbits, int bluebits, int alphabits,
                   int depthbits, int stencilbits, int mode) {
    if (layer.window != nullptr)
        return 0;
    ::glfwDefaultWindowHints();
    ::glfwWindowHint(GLFW_RED_BITS, Bits(redbits));
    ::glfwWindowHint(GLFW_GREEN_BITS, Bits(greenbits));
    ::glfwWindowHint(GLFW_BLUE_BITS, Bits(bluebits));
    ::glfwWindowHint(GLFW_ALPHA_BITS, Bits(alphabits));
    ::glfwWindowHint(GLFW_DEPTH_BITS, Bits(depthbits));
    ::glfwWindowHint(GLFW_STENCIL_BITS, Bits(stencilbits));
    ::glfwWindowHint(GLFW_SAMPLES, layer.fsaaSamples);
    // A full-screen window stays on the screen when the focus goes to
    // another window (the terminal with the answers, say), as a window does.
    ::glfwWindowHint(GLFW_AUTO_ICONIFY, GLFW_FALSE);
    const bool fullscreen = mode == V2Fullscreen;
    GLFWmonitor* monitor = fullscreen ? ::glfwGetPrimaryMonitor() : nullptr;
    GLFWwindow* window = ::glfwCreateWindow(width, height, "GLFW Window", monitor, nullptr);
    if (window == nullptr)
        return 0;
    layer.window = window;
    ::glfwMakeContextCurrent(window);
    ::glfwSetKeyCallback(window, OnKey);
    ::glfwSetCursorPosCallback(window, OnCursorPos);
    ::glfwSetMouseButtonCallback(window, OnMouseButton);
    ::glfwSetWindowFocusCallback(window, OnFocus);
    ::glfwSetCursorEnterCallback(window, OnCursorEnter);
    ::glfwSetWindowSizeCallback(window, OnWindowSize);
    ::glfwSetWindowPosCallback(window, OnWindowPos);
    ::glfwSetFramebufferSizeCallback(window, OnFramebufferSize);
    // A key pressed and released between two queries still reads as down once.
    ::glfwSetInputMode(window, GLFW_STICKY_KEYS, GLFW_TRUE);
    // GLFW 3 focuses a new window only when it is not full screen; without
    // the focus it never captures the pointer, and the cursor stays put.
    if (fullscreen)
        ::glfwFocusWindow(window);

    // The program's pixels, and where they go in the window as it came out
    // (a full-screen window takes the size of the screen's nearest mode).
    layer.ownWidth = layer.frameWidth = width;
    layer.ownHeight = layer.frameHeight = height; // until the window reports its own
    layer.cursor.scale = 1;
    int w, h;
    ::glfwGetWindowSize(window, &w, &h);
    OnWindowSize(window, w, h);
    ::glfwGetFramebufferSize(window, &w, &h);
    OnFramebufferSize(window, w, h);
    ApplyViewport();

    // The virtual position starts at the top-left corner, whatever the
    // pointer's place on the screen; the first swap takes its base.
    layer.focused = ::glfwGetWindowAttrib(window, GLFW_FOCUSED) == GLFW_TRUE;
    double rawX, rawY;
    ::glfwGetCursorPos(window, &rawX, &rawY);
    layer.cursor.Reset(rawX, rawY);
    layer.cursorDisabled = fullscreen;
    ApplyCursorMode();
    return 1;
}

void glfwSetWindowTitle(const char* title) {
    if (layer.window != nullptr)
        ::glfwSetWindowTitle(layer.window, title);
}

int glfwGetWindowParam(int param) {
    if (param == V2Opened)
        return layer.window != nullptr ? 1 : 0;
    return 0;
}

void glfwSwapBuffers() {
    layer.focusedBeforePoll = layer.focused;
    ::glfwPollEvents();
    // The click that gave the focus is over: the window takes the pointer.
    if (layer.window != nullptr && layer.captureWaits && layer.focused && !ButtonHeld()) {
        layer.captureWaits = false;
        ApplyCursorMode();
    }
    if (layer.window != nullptr && layer.unsettled)
        Settle();
    if (layer.window != nullptr && ::glfwWindowShouldClose(layer.window)) {
        ::glfwDestroyWindow(layer.window);
        layer.window = nullptr;
    }
    if (layer.window == nullptr)
        return;
    ::glfwSwapBuffers(layer.window);
    // The next frame is drawn for the window's size as it is now.
    if (layer.viewportStale)
        ApplyViewport();
}

// --- Input modes and queries -------------------------------------------------------

void glfwEnable(int token) {
    if (token == V2KeyRepeat) {
        layer.keyRepeat = true;
    } else if (token == V2MouseCursor) {
        layer.cursorDisabled = false;
        layer.captureWaits = false;
        ApplyCursorMode();
    }
}

void glfwDisable(int token) {
    if (token == V2KeyRepeat) {
        layer.keyRepeat = false;
    } else if (token == V2MouseCursor) {
        layer.cursorDisabled = true;
        ApplyCursorMode();
    }
}

int glfwGetKey(int key) {
    const int key3 = detail::KeyToGlfw3(key);
    if (layer.window == nullptr || key3 < 0)
        return V2Release;
    return ::glfwGetKey(layer.window, key3) == GLFW_PRESS ? V2Press : V2Release;
}

void glfwGetMousePos(int* x, int* y) {
    *x = layer.cursor.X();
    *y = layer.cursor.Y();
}

// --- Callbacks -------------------------------------------------------------------

void glfwSetKeyCallback(GLFWkeyfun callback) {
    if (layer.window != nullptr)
        layer.keyCallback = callback;
}

void glfwSetMousePosCallback(GLFWmouseposfun callback) {
    if (layer.window == nullptr)
        return;
    layer.mousePosCallback = callback;
    if (callback != nullptr)
        callback(layer.cursor.X(), layer.cursor.Y());
}

void glfwSetMouseButtonCallback(GLFWmousebuttonfun callback) {
    if (layer.window != nullptr)
        layer.mouseButtonCallback = callback;
}

} // namespace glfw2
