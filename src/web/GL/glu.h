// GL/glu.h for the browser build: the two GLU calls Kolvanta makes, carried
// out by gl1_web.cpp on the current matrix, as GLU does.
#ifndef KOLVANTA_WEB_GL_GLU_H
#define KOLVANTA_WEB_GL_GLU_H

#include <GL/gl.h>

#ifdef __cplusplus
extern "C" {
#endif

void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar);
void gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY,
               GLdouble centerZ, GLdouble upX, GLdouble upY, GLdouble upZ);

#ifdef __cplusplus
}
#endif

#endif
