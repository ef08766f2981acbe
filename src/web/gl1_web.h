// gl1_web.h: the GL 1 layer of the browser build, as the window layer and
// the tests see it.
//
// gl1_web.cpp carries out the OpenGL 1 and GLU calls of GL/gl.h and GL/glu.h
// on WebGL 1. Vertices between glBegin and glEnd are transformed at once by
// the projection and model-view matrices (in double precision, as GLU builds
// them) and kept in clip coordinates with their colour; glEnd turns the
// primitive into triangles or lines (polygons and fans as fans from their
// first vertex, quads and quad strips as two triangles each, loops and
// strips as separate lines) and adds them to the batch. The batch goes to
// the backend in one draw whenever the kind of primitive changes, before any
// change of drawing state (clear, depth test, blending, viewport) and at
// Flush, which the window layer calls at the end of every frame; so the
// picture is drawn in the order the program asked for, in a handful of
// draws a frame. The backend is WebGL (src/web/kolvanta_web.js, through
// gl1_webgl.cpp, which sends a frame only when it differs from the last);
// the tests put a recording one in its place.
#ifndef KOLVANTA_WEB_GL1_WEB_H
#define KOLVANTA_WEB_GL1_WEB_H

namespace gl1web {

// One vertex as the backend gets it: clip coordinates and RGBA colour (0..1).
struct Vertex {
    float x, y, z, w;
    float r, g, b, a;
};

// Where the batches and the state changes go.
struct Backend {
    // count vertices: triangles (three each) or, with lines set, lines (two each).
    void (*draw)(bool lines, const Vertex* vertices, int count);
    void (*clearColor)(float r, float g, float b, float a);
    void (*clear)(unsigned mask);                   // GL_COLOR_BUFFER_BIT and GL_DEPTH_BUFFER_BIT
    void (*capability)(unsigned cap, bool enabled); // GL_DEPTH_TEST or GL_BLEND only
    void (*blendFunc)(unsigned source, unsigned destination);
    void (*viewport)(int x, int y, int width, int height);
};

// The WebGL backend, used unless another is set. It keeps each frame's calls
// until EndFrame.
const Backend& WebGLBackend();
// Ends the frame drawn through the WebGL backend, for a drawing buffer of
// width x height device pixels: its calls go to WebGL (or to `out`, when
// given), unless it would draw exactly what the last frame sent drew (the
// same calls and vertices, byte for byte, begun in the same state, for the
// same size); then nothing goes, and the canvas keeps the last picture.
// Returns whether the frame was sent.
bool EndFrame(int width, int height, const Backend* out = nullptr);
// Sends the last frame sent again (to WebGL, or to `out`), begun in the
// state it began in: the picture on the canvas once more, drawn now. A page
// that copies the canvas must do so in the same task as a draw, since the
// canvas keeps its drawing buffer only until the browser shows it. The
// frames that follow are compared with that frame as before. Returns false,
// sending nothing, before the first frame.
bool DrawAgain(const Backend* out = nullptr);
// Sets the backend (after sending the batch so far to the old one); returns
// the old one.
const Backend* SetBackend(const Backend* backend);

// Sends the batch drawn so far to the backend.
void Flush();

// The product projection x model-view, column-major as GL keeps it.
void CurrentTransform(double out[16]);

} // namespace gl1web

#endif
