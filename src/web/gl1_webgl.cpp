// gl1_webgl.cpp: the WebGL backend of the GL 1 layer (gl1_web.h).
//
// Each entry hands its work to kolvanta_web.js, which holds the canvas's
// WebGL 1 context, the one shader pair (clip coordinates and a colour per
// vertex, smoothly interpolated) and one vertex buffer that every batch is
// written into. Nothing is drawn before the window layer has opened the
// canvas; calls before that do nothing.
#include "gl1_web.h"

#include <cstddef>

// kolvanta_web.js (KolvantaWeb.vertexBytes and .colourOffset) reads each
// batch as vertices of eight floats: the position at byte 0, the colour at
// byte 16, 32 bytes a vertex. gl1web::Vertex must be laid out so.
static_assert(sizeof(gl1web::Vertex) == 32, "kolvanta_web.js steps 32 bytes a vertex");
static_assert(offsetof(gl1web::Vertex, x) == 0, "kolvanta_web.js reads the position at 0");
static_assert(offsetof(gl1web::Vertex, r) == 16, "kolvanta_web.js reads the colour at 16");

extern "C" {
// kolvanta_web.js
void kolvanta_gl_draw(int lines, const void* vertices, int count);
void kolvanta_gl_clear_color(float r, float g, float b, float a);
void kolvanta_gl_clear(unsigned mask);
void kolvanta_gl_capability(unsigned cap, int enabled);
void kolvanta_gl_blend(unsigned source, unsigned destination);
void kolvanta_gl_viewport(int x, int y, int width, int height);
}

namespace {

void Draw(bool lines, const gl1web::Vertex* vertices, int count) {
    kolvanta_gl_draw(lines ? 1 : 0, vertices, count);
}
void Capability(unsigned cap, bool enabled) { kolvanta_gl_capability(cap, enabled ? 1 : 0); }

const gl1web::Backend webgl = {Draw,       kolvanta_gl_clear_color, kolvanta_gl_clear,
                               Capability, kolvanta_gl_blend,       kolvanta_gl_viewport};

} // namespace

namespace gl1web {

const Backend& WebGLBackend() { return webgl; }

} // namespace gl1web
