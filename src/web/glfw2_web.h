// glfw2_web.h: the plain arithmetic of the browser's window layer.
//
// glfw2_web.cpp gives the program the interface of ../glfw2.h in a browser
// page, on the page's canvas; these are the parts of it that need no
// browser, kept apart so that the unit tests can run them under Node.
#ifndef KOLVANTA_WEB_GLFW2_WEB_H
#define KOLVANTA_WEB_GLFW2_WEB_H

namespace glfw2::web {

// Version-2 code of a key by the DOM's KeyboardEvent.code (the key's place
// on a US keyboard, as GLFW 3 names keys): Escape 257, the arrows 283..286,
// a letter as its uppercase character, digits and the other printable keys
// as their character on a US keyboard; -1 for a key that is not delivered.
int KeyFromDomCode(const char* code);

// GLFW's number of a mouse button by the DOM's MouseEvent.button (0 left,
// 1 middle, 2 right): left 0, right 1, middle 2, others as they come.
int ButtonFromDom(int button);

// A position offset CSS pixels into a picture shown extent CSS pixels long
// (either axis), in the program's own pixels when it draws own pixels along
// that axis: rounded down, as the desktop's position is.
int ProgramPixel(double offset, double extent, int own);

} // namespace glfw2::web

#endif
