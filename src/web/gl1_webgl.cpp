// gl1_webgl.cpp: the WebGL backend of the GL 1 layer (gl1_web.h).
//
// The backend keeps a frame's calls and vertices instead of sending them at
// once. At the frame's end (EndFrame, from the window layer's buffer swap)
// they go to kolvanta_web.js all together, in their order, unless the frame
// would draw exactly what the last frame sent drew: the same clears and
// draws, each in the same GL state, with the same vertices, byte for byte,
// for a drawing buffer of the same size, leaving the same GL state behind.
// Then nothing goes to WebGL: a WebGL canvas shows its last picture until
// something is drawn on it again, so a picture that stands still costs the
// browser nothing (nor does the program's second frame, which draws the
// first one's picture without the first one's set-up). The program's loop,
// its frames and its reports go on as before. DrawAgain sends the last
// frame once more, for the page to copy the picture.
//
// kolvanta_web.js holds the canvas's WebGL 1 context, the one shader pair
// (clip coordinates and a colour per vertex, smoothly interpolated) and one
// vertex buffer that every batch is written into. Nothing is drawn before
// the window layer has opened the canvas; calls before that do nothing.
#include "gl1_web.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

// kolvanta_web.js (KolvantaWeb.vertexBytes and .colourOffset) reads each
// batch as vertices of eight floats: the position at byte 0, the colour at
// byte 16, 32 bytes a vertex. gl1web::Vertex must be laid out so.
static_assert(sizeof(gl1web::Vertex) == 32, "kolvanta_web.js steps 32 bytes a vertex");
static_assert(offsetof(gl1web::Vertex, x) == 0, "kolvanta_web.js reads the position at 0");
static_assert(offsetof(gl1web::Vertex, r) == 16, "kolvanta_web.js reads the colour at 16");

extern "C" {
// kolvanta_web.js
void browser_gl_draw(int lines, const void* vertices, int count);
void browser_gl_clear_color(float r, float g, float b, float a);
void browser_gl_clear(unsigned mask);
void browser_gl_capability(unsigned cap, int enabled);
void browser_gl_blend(unsigned source, unsigned destination);
void browser_gl_viewport(int x, int y, int width, int height);
}

namespace {

// GL's state as the calls below set it; all of it 4-byte fields, so two
// states compare byte for byte.
struct State {
    float clearColour[4] = {0, 0, 0, 0}; // RGBA 0..1
    int viewport[4] = {0, 0, 0, 0};      // x, y, width, height, device pixels
    int depthTest = 0;                   // GL_DEPTH_TEST on
    int blend = 0;                       // GL_BLEND on
    int blendFactors[2] = {1, 0};        // source, destination (GL_ONE, GL_ZERO)
};

enum Kind : int { DrawCall, ClearColourCall, ClearCall, CapabilityCall, BlendCall, ViewportCall };

// One call of a frame: its kind and arguments. A draw's ints are lines (0
// or 1), its first vertex in the frame's vertices and its count.
struct Call {
    int kind;
    int ints[4];
    float floats[4];
};

// A frame as the backend keeps it.
struct Frame {
    State start;                       // the state its first call found
    std::vector<Call> calls;           // in the program's order
    std::vector<gl1web::Vertex> drawn; // the vertices of all its draws
    int width = -1, height = -1;       // drawing buffer it ended on, device pixels
};

State state;       // the state after the calls kept so far
Frame frame;       // the frame being drawn
Frame last;        // the last frame sent
bool sent = false; // a frame was sent since the start

void Keep(Kind kind, std::initializer_list<int> ints, std::initializer_list<float> floats) {
    Call call = {kind, {0, 0, 0, 0}, {0, 0, 0, 0}};
    std::copy(ints.begin(), ints.end(), call.ints);
    std::copy(floats.begin(), floats.end(), call.floats);
    frame.calls.push_back(call);
}

void KeepDraw(bool lines, const gl1web::Vertex* vertices, int count) {
    if (count <= 0)
        return;
    Keep(DrawCall, {lines ? 1 : 0, static_cast<int>(frame.drawn.size()), count}, {});
    frame.drawn.insert(frame.drawn.end(), vertices, vertices + count);
}

void KeepClearColour(float r, float g, float b, float a) {
    Keep(ClearColourCall, {}, {r, g, b, a});
    const float colour[4] = {r, g, b, a};
    std::memcpy(state.clearColour, colour, sizeof colour);
}

void KeepClear(unsigned mask) { Keep(ClearCall, {static_cast<int>(mask)}, {}); }

void KeepCapability(unsigned cap, bool enabled) {
    Keep(CapabilityCall, {static_cast<int>(cap), enabled ? 1 : 0}, {});
    (cap == GL_DEPTH_TEST ? state.depthTest : state.blend) = enabled ? 1 : 0;
}

void KeepBlendFunc(unsigned source, unsigned destination) {
    Keep(BlendCall, {static_cast<int>(source), static_cast<int>(destination)}, {});
    state.blendFactors[0] = static_cast<int>(source);
    state.blendFactors[1] = static_cast<int>(destination);
}

void KeepViewport(int x, int y, int width, int height) {
    Keep(ViewportCall, {x, y, width, height}, {});
    const int place[4] = {x, y, width, height};
    std::memcpy(state.viewport, place, sizeof place);
}

template <typename T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// What a frame's picture is made of: each of its clears and draws, with the
// state it depends on: a clear on the clear colour only (GL's viewport does
// not bound a clear), a draw on everything else. The rest of the state is
// left at its defaults. All of it 4-byte fields, compared byte for byte.
struct Effect {
    Call call;
    State state;
};

static_assert(sizeof(Effect) == sizeof(Call) + sizeof(State), "Effects compare byte for byte");

// A frame's effects, in order, and the state it leaves.
std::vector<Effect> Effects(const Frame& f, State* end) {
    std::vector<Effect> effects;
    State s = f.start;
    for (const Call& c : f.calls) {
        switch (c.kind) {
        case DrawCall: {
            Effect draw = {c, s};
            std::memcpy(draw.state.clearColour, State().clearColour, sizeof s.clearColour);
            effects.push_back(draw);
            break;
        }
        case ClearCall: {
            Effect clear = {c, State()};
            std::memcpy(clear.state.clearColour, s.clearColour, sizeof s.clearColour);
            effects.push_back(clear);
            break;
        }
        case ClearColourCall:
            std::memcpy(s.clearColour, c.floats, sizeof s.clearColour);
            break;
        case CapabilityCall:
            (static_cast<unsigned>(c.ints[0]) == GL_DEPTH_TEST ? s.depthTest : s.blend) = c.ints[1];
            break;
        case BlendCall:
            std::memcpy(s.blendFactors, c.ints, sizeof s.blendFactors);
            break;
        case ViewportCall:
            std::memcpy(s.viewport, c.ints, sizeof s.viewport);
            break;
        default:
            break;
        }
    }
    *end = s;
    return effects;
}

// Frame a draws the same picture as frame b, the last one sent, and leaves
// WebGL in the state b left it in: the same clears and draws, each made in
// the same state, with the same vertices, for a drawing buffer of the same
// size, and the same state at the end. Their calls may differ: the first
// frame sets up once what the frames after it find set (the depth test),
// and draws the same picture as the second.
bool SamePicture(const Frame& a, const Frame& b) {
    if (a.width != b.width || a.height != b.height || !SameBytes(a.drawn, b.drawn))
        return false;
    State endA, endB;
    return SameBytes(Effects(a, &endA), Effects(b, &endB)) &&
           std::memcmp(&endA, &endB, sizeof(State)) == 0;
}

void Send(const Frame& f, const gl1web::Backend& out) {
    for (const Call& c : f.calls) {
        switch (c.kind) {
        case DrawCall:
            out.draw(c.ints[0] != 0, f.drawn.data() + c.ints[1], c.ints[2]);
            break;
        case ClearColourCall:
            out.clearColor(c.floats[0], c.floats[1], c.floats[2], c.floats[3]);
            break;
        case ClearCall:
            out.clear(static_cast<unsigned>(c.ints[0]));
            break;
        case CapabilityCall:
            out.capability(static_cast<unsigned>(c.ints[0]), c.ints[1] != 0);
            break;
        case BlendCall:
            out.blendFunc(static_cast<unsigned>(c.ints[0]), static_cast<unsigned>(c.ints[1]));
            break;
        case ViewportCall:
            out.viewport(c.ints[0], c.ints[1], c.ints[2], c.ints[3]);
            break;
        default:
            break;
        }
    }
}

void Draw(bool lines, const gl1web::Vertex* vertices, int count) {
    browser_gl_draw(lines ? 1 : 0, vertices, count);
}
void SetCapability(unsigned cap, bool enabled) { browser_gl_capability(cap, enabled ? 1 : 0); }

// The calls as WebGL gets them.
const gl1web::Backend webgl = {Draw,          browser_gl_clear_color, browser_gl_clear,
                               SetCapability, browser_gl_blend,       browser_gl_viewport};

// The calls as the GL 1 layer makes them: kept for the frame's end.
const gl1web::Backend keeper = {KeepDraw,       KeepClearColour, KeepClear,
                                KeepCapability, KeepBlendFunc,   KeepViewport};

} // namespace

namespace gl1web {

const Backend& WebGLBackend() { return keeper; }

bool EndFrame(int width, int height, const Backend* out) {
    frame.width = width;
    frame.height = height;
    const bool draw = !sent || !SamePicture(frame, last);
    if (draw) {
        Send(frame, out != nullptr ? *out : webgl);
        std::swap(frame, last);
        sent = true;
    }
    frame.calls.clear();
    frame.drawn.clear();
    frame.start = state;
    return draw;
}

bool DrawAgain(const Backend* out) {
    if (!sent)
        return false;
    const Backend& to = out != nullptr ? *out : webgl;
    const State& s = last.start;
    to.clearColor(s.clearColour[0], s.clearColour[1], s.clearColour[2], s.clearColour[3]);
    to.viewport(s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
    to.capability(GL_DEPTH_TEST, s.depthTest != 0);
    to.capability(GL_BLEND, s.blend != 0);
    to.blendFunc(static_cast<unsigned>(s.blendFactors[0]),
                 static_cast<unsigned>(s.blendFactors[1]));
    Send(last, to);
    return true;
}

} // namespace gl1web
