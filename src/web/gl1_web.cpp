// gl1_web.cpp: the OpenGL 1 and GLU calls of Kolvanta on WebGL 1.
//
// See gl1_web.h for the whole road of a vertex. The state below is GL's:
// two matrix stacks of depth one, the current colour, the primitive being
// built; and the batch that waits for the backend. Calls that GL forbids
// between glBegin and glEnd are ignored there, as GL ignores them (with an
// error that nobody reads). Texturing and lighting are only recorded: no
// texture is ever given and lighting stays off, so neither changes the
// picture. Nothing here prints; the pictures go to the backend, WebGL's
// canvas in the browser.
#include "gl1_web.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using Matrix = double[16]; // column-major: element (row r, column c) at [c * 4 + r]

Matrix modelView = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // GL_MODELVIEW
Matrix projection = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; // GL_PROJECTION
double* current = modelView;                                          // glMatrixMode's choice
Matrix transform = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // projection x model-view
bool transformStale = false; // a matrix changed since transform was formed

float colour[4] = {1, 1, 1, 1}; // current colour, RGBA 0..1 (GL's default white)

bool inside = false;                  // between glBegin and glEnd
GLenum primitive = GL_POINTS;         // mode of the primitive being built
std::vector<gl1web::Vertex> building; // its vertices, in clip coordinates

bool batchLines = false;           // kind of what the batch holds
std::vector<gl1web::Vertex> batch; // triangles or lines, waiting for the backend

const gl1web::Backend* backend = nullptr; // null: the WebGL backend

const gl1web::Backend& Target() { return backend != nullptr ? *backend : gl1web::WebGLBackend(); }

// a = a x b.
void Multiply(double* a, const double* b) {
    double r[16];
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a[k * 4 + row] * b[c * 4 + k];
            r[c * 4 + row] = sum;
        }
    std::memcpy(a, r, sizeof r);
    transformStale = true;
}

void Add(const gl1web::Vertex& v) { batch.push_back(v); }

// Appends the primitive just ended to the batch, as triangles or lines.
void Decompose() {
    const std::vector<gl1web::Vertex>& v = building;
    const int n = static_cast<int>(v.size());
    const bool lines =
        primitive == GL_LINES || primitive == GL_LINE_LOOP || primitive == GL_LINE_STRIP;
    if (primitive == GL_POINTS)
        return; // not drawn in this layer
    if (lines != batchLines)
        gl1web::Flush();
    batchLines = lines;
    switch (primitive) {
    case GL_LINES:
        for (int i = 0; i + 1 < n; i += 2) {
            Add(v[i]);
            Add(v[i + 1]);
        }
        break;
    case GL_LINE_STRIP:
    case GL_LINE_LOOP:
        for (int i = 0; i + 1 < n; ++i) {
            Add(v[i]);
            Add(v[i + 1]);
        }
        if (primitive == GL_LINE_LOOP && n >= 2) {
            Add(v[n - 1]);
            Add(v[0]);
        }
        break;
    case GL_TRIANGLES:
        for (int i = 0; i + 2 < n; i += 3) {
            Add(v[i]);
            Add(v[i + 1]);
            Add(v[i + 2]);
        }
        break;
    case GL_TRIANGLE_STRIP: // every other triangle turned back, as GL winds them
        for (int i = 0; i + 2 < n; ++i) {
            Add(v[i % 2 == 0 ? i : i + 1]);
            Add(v[i % 2 == 0 ? i + 1 : i]);
            Add(v[i + 2]);
        }
        break;
    case GL_TRIANGLE_FAN:
    case GL_POLYGON:
        for (int i = 1; i + 1 < n; ++i) {
            Add(v[0]);
            Add(v[i]);
            Add(v[i + 1]);
        }
        break;
    case GL_QUADS:
        for (int i = 0; i + 3 < n; i += 4) {
            Add(v[i]);
            Add(v[i + 1]);
            Add(v[i + 2]);
            Add(v[i]);
            Add(v[i + 2]);
            Add(v[i + 3]);
        }
        break;
    case GL_QUAD_STRIP: // quad i is v[2i], v[2i+1], v[2i+3], v[2i+2]
        for (int i = 0; i + 3 < n; i += 2) {
            Add(v[i]);
            Add(v[i + 1]);
            Add(v[i + 3]);
            Add(v[i]);
            Add(v[i + 3]);
            Add(v[i + 2]);
        }
        break;
    default:
        break;
    }
}

} // namespace

namespace gl1web {

const Backend* SetBackend(const Backend* next) {
    Flush();
    const Backend* old = backend != nullptr ? backend : &WebGLBackend();
    backend = next;
    return old;
}

void Flush() {
    if (batch.empty())
        return;
    Target().draw(batchLines, batch.data(), static_cast<int>(batch.size()));
    batch.clear();
}

void CurrentTransform(double out[16]) {
    if (transformStale) {
        std::memcpy(transform, projection, sizeof transform);
        Multiply(transform, modelView);
        transformStale = false;
    }
    std::memcpy(out, transform, sizeof transform);
}

} // namespace gl1web

// --- GL 1 ------------------------------------------------------------------------

extern "C" {

void glBegin(GLenum mode) {
    if (inside)
        return;
    inside = true;
    primitive = mode;
    building.clear();
}

void glEnd(void) {
    if (!inside)
        return;
    inside = false;
    Decompose();
    building.clear();
}

void glVertex4d(GLdouble x, GLdouble y, GLdouble z, GLdouble w) {
    if (!inside)
        return;
    double m[16];
    gl1web::CurrentTransform(m);
    const double in[4] = {x, y, z, w};
    double clip[4];
    for (int row = 0; row < 4; ++row)
        clip[row] = m[row] * in[0] + m[4 + row] * in[1] + m[8 + row] * in[2] + m[12 + row] * in[3];
    building.push_back({static_cast<float>(clip[0]), static_cast<float>(clip[1]),
                        static_cast<float>(clip[2]), static_cast<float>(clip[3]), colour[0],
                        colour[1], colour[2], colour[3]});
}

// GL clamps a colour given in floating point to 0..1.
void glColor3d(GLdouble red, GLdouble green, GLdouble blue) {
    const GLdouble in[3] = {red, green, blue};
    for (int i = 0; i < 3; ++i)
        colour[i] = static_cast<float>(in[i] < 0 ? 0 : (in[i] > 1 ? 1 : in[i]));
    colour[3] = 1;
}

void glMatrixMode(GLenum mode) {
    if (inside)
        return;
    if (mode == GL_MODELVIEW)
        current = modelView;
    else if (mode == GL_PROJECTION)
        current = projection;
}

void glLoadIdentity(void) {
    if (inside)
        return;
    for (int i = 0; i < 16; ++i)
        current[i] = i % 5 == 0 ? 1 : 0;
    transformStale = true;
}

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    if (inside || width < 0 || height < 0)
        return;
    gl1web::Flush();
    Target().viewport(x, y, width, height);
}

void glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha) {
    if (inside)
        return;
    auto clamp = [](GLclampf c) { return c < 0 ? 0.0f : (c > 1 ? 1.0f : c); };
    Target().clearColor(clamp(red), clamp(green), clamp(blue), clamp(alpha));
}

void glClear(GLbitfield mask) {
    if (inside)
        return;
    gl1web::Flush();
    Target().clear(mask & (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
}

void glEnable(GLenum cap) {
    if (inside || (cap != GL_DEPTH_TEST && cap != GL_BLEND))
        return;
    gl1web::Flush();
    Target().capability(cap, true);
}

void glDisable(GLenum cap) {
    if (inside || (cap != GL_DEPTH_TEST && cap != GL_BLEND))
        return;
    gl1web::Flush();
    Target().capability(cap, false);
}

void glBlendFunc(GLenum sfactor, GLenum dfactor) {
    if (inside)
        return;
    gl1web::Flush();
    Target().blendFunc(sfactor, dfactor);
}

// --- GLU ---------------------------------------------------------------------------

// As GLU builds it: the cotangent of half the field of view from its cosine
// and sine; nothing happens for a zero depth range, aspect or sine.
void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
    const double radians = fovy / 2 * 3.14159265358979323846 / 180;
    const double deltaZ = zFar - zNear;
    const double sine = std::sin(radians);
    if (inside || deltaZ == 0 || sine == 0 || aspect == 0)
        return;
    const double cotangent = std::cos(radians) / sine;
    double m[16] = {}; // column-major, as GL takes it
    m[0] = cotangent / aspect;
    m[5] = cotangent;
    m[10] = -(zFar + zNear) / deltaZ;
    m[11] = -1;
    m[14] = -2 * zNear * zFar / deltaZ;
    Multiply(current, m);
}

void gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY,
               GLdouble centerZ, GLdouble upX, GLdouble upY, GLdouble upZ) {
    if (inside)
        return;
    auto normalise = [](double* v) {
        const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        if (length == 0)
            return;
        for (int i = 0; i < 3; ++i)
            v[i] /= length;
    };
    auto cross = [](const double* a, const double* b, double* out) {
        out[0] = a[1] * b[2] - a[2] * b[1];
        out[1] = a[2] * b[0] - a[0] * b[2];
        out[2] = a[0] * b[1] - a[1] * b[0];
    };
    double forward[3] = {centerX - eyeX, centerY - eyeY, centerZ - eyeZ};
    const double upIn[3] = {upX, upY, upZ};
    double side[3], up[3];
    normalise(forward);
    cross(forward, upIn, side);
    normalise(side);
    cross(side, forward, up);
    const double m[16] = {side[0], up[0], -forward[0], 0, side[1], up[1], -forward[1], 0,
                          side[2], up[2], -forward[2], 0, 0,       0,     0,           1};
    Multiply(current, m);
    const double t[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -eyeX, -eyeY, -eyeZ, 1};
    Multiply(current, t);
}

} // extern "C"
