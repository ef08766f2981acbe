// GL/gl.h for the browser build: the part of OpenGL 1 that Kolvanta calls.
//
// The program includes <GL/gl.h> as on the desktop; in the browser build this
// header comes first on the include path and declares only the calls and
// names the program uses, with the numbers of the real header. They are
// carried out by gl1_web.cpp on WebGL 1, so a call outside this set is a
// compile error here rather than a silent gap in the picture.
#ifndef KOLVANTA_WEB_GL_GL_H
#define KOLVANTA_WEB_GL_GL_H

typedef unsigned int GLenum;
typedef unsigned int GLbitfield;
typedef int GLint;
typedef int GLsizei;
typedef float GLfloat;
typedef float GLclampf;
typedef double GLdouble;

// Primitives of glBegin.
#define GL_POINTS 0x0000
#define GL_LINES 0x0001
#define GL_LINE_LOOP 0x0002
#define GL_LINE_STRIP 0x0003
#define GL_TRIANGLES 0x0004
#define GL_TRIANGLE_STRIP 0x0005
#define GL_TRIANGLE_FAN 0x0006
#define GL_QUADS 0x0007
#define GL_QUAD_STRIP 0x0008
#define GL_POLYGON 0x0009

// Capabilities of glEnable / glDisable.
#define GL_LIGHTING 0x0B50
#define GL_DEPTH_TEST 0x0B71
#define GL_BLEND 0x0BE2
#define GL_TEXTURE_2D 0x0DE1

// Blend factors.
#define GL_ZERO 0
#define GL_ONE 1
#define GL_SRC_COLOR 0x0300
#define GL_ONE_MINUS_SRC_COLOR 0x0301
#define GL_SRC_ALPHA 0x0302
#define GL_ONE_MINUS_SRC_ALPHA 0x0303
#define GL_DST_ALPHA 0x0304
#define GL_ONE_MINUS_DST_ALPHA 0x0305
#define GL_DST_COLOR 0x0306
#define GL_ONE_MINUS_DST_COLOR 0x0307

// Matrix modes.
#define GL_MODELVIEW 0x1700
#define GL_PROJECTION 0x1701

// Buffers of glClear.
#define GL_DEPTH_BUFFER_BIT 0x00000100
#define GL_COLOR_BUFFER_BIT 0x00004000

#ifdef __cplusplus
extern "C" {
#endif

void glBegin(GLenum mode);
void glEnd(void);
void glVertex4d(GLdouble x, GLdouble y, GLdouble z, GLdouble w);
void glColor3d(GLdouble red, GLdouble green, GLdouble blue);
void glMatrixMode(GLenum mode);
void glLoadIdentity(void);
void glViewport(GLint x, GLint y, GLsizei width, GLsizei height);
void glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha);
void glClear(GLbitfield mask);
void glEnable(GLenum cap);
void glDisable(GLenum cap);
void glBlendFunc(GLenum sfactor, GLenum dfactor);

#ifdef __cplusplus
}
#endif

#endif
