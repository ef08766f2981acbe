// gl1_webgl.cpp: the WebGL backend of the GL 1 layer (gl1_web.h).
//
// Each entry hands its work to kolvanta_web.js, which holds the canvas's
// WebGL 1 context, the one shader pair (clip coordinates and a colour per
// vertex, smoothly interpolated) and one vertex buffer that every batch is
// written into. Nothing is drawn before the window layer has opened the
// canvas; calls before that do nothing.
#include "gl1_web.h"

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
