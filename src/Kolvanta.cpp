// Kolvanta.cpp: entry point, frame loop and the scene itself.
//
// Kolvanta shows one triangle (A, B, C) and one segment (Q, R) in space,
// decides in every frame how the segment meets the triangle and says so in
// two places: the triangle's colours in the OpenGL window and one message
// per frame on standard output, in Serbian:
//     "Nema preseka!"                                  no common point
//     "Presek je tacka:" and the point                 one common point
//     "Presek je duz:" and the ends of the piece       a common piece
// Arrow keys turn the picture, a click on a handle of the left panel picks a
// point, Q/A W/S E/D move it by 0.1, B runs the demonstration, Escape ends.
//
// This file holds the scene points with their display copies and results,
// the frame's scene and report, and main with the frame loop; everything
// else is in seminarski.cpp.
#include "seminarski.h"

#include <GL/gl.h>

#include <cstdio>

// --- Scene ------------------------------------------------------------------------
// Scene units. The points start as the default scene (seminarski.h), the
// display copies as copies of the points; each is defined after what it
// copies.

const Point DefaultA(0, 5, 0);
const Point DefaultB(-5, -5, 0);
const Point DefaultC(5, -5, 0);
const Point DefaultQ(5, -6, 0);
const Point DefaultR(-5, -6, 0);

bool Running = true;

Point A(DefaultA);
Point B(DefaultB);
Point C(DefaultC);
Point Q(DefaultQ);
Point R(DefaultR);

Point AR(A);
Point BR(B);
Point CR(C);
Point QR(Q);
Point RR(R);

Point T1;              // point of a result 1, first end of a result 2
Point T2;              // second end of a result 2
int StatusPreseka;     // last result, colours the next frame
int DemoOn;            // demonstration running
int DemoCount;         // frames done in the current demonstration phase
unsigned int DemoStep; // demonstration phase

// Triangle colours by result (0..255): apex A, corner B; corner C is white.
const double Colors[3][2][3] = {
    {{0, 0, 255}, {0, 255, 255}}, // 0: blue, cyan
    {{255, 255, 0}, {0, 255, 0}}, // 1: yellow, green
    {{255, 0, 0}, {255, 127, 0}}, // 2: red, orange
};

// --- The frame's scene and report ----------------------------------------------------

void DrawScene() {
    const double(*color)[3] = Colors[StatusPreseka];
    BeginDraw(GL_POLYGON);
    SetColor(color[0][0], color[0][1], color[0][2]);
    Vertex(AR);
    SetColor(color[1][0], color[1][1], color[1][2]);
    Vertex(BR);
    SetColor(255, 255, 255);
    Vertex(CR);
    EndDraw();

    SetColor(255, 255, 255);
    BeginDraw(GL_LINE_LOOP);
    Vertex(AR);
    Vertex(BR);
    Vertex(CR);
    EndDraw();

    BeginDraw(GL_LINES);
    Vertex(QR);
    Vertex(RR);
    EndDraw();
}

void PrintReport(std::FILE* out) {
    if (StatusPreseka == 0)
        std::fprintf(out, "Nema preseka!\n");
    else if (StatusPreseka == 1)
        std::fprintf(out, "Presek je tacka:\n(%f, %f, %f)\n", T1.x, T1.y, T1.z);
    else if (StatusPreseka == 2)
        std::fprintf(out, "Presek je duz:\n(%f, %f, %f) -> (%f, %f, %f)\n", T1.x, T1.y, T1.z, T2.x,
                     T2.y, T2.z);
}

// --- The frame loop ---------------------------------------------------------------

int main() {
    Initialize();
    SetupControls();

    while (Running) {
        // 1. Clear, projection and camera.
        SetupView();

        // 2. The scene from its display copies, coloured by the last result:
        //    filled triangle, white outline, white segment.
        DrawScene();

        // 3. Intersection of the unrotated scene and its report.
        StatusPreseka = Kolvanta(A, B, C, Q, R, &T1, &T2);
        PrintReport(stdout);

        // 4. Overlay in front: the cursor first, so it stays over the panels.
        DrawCursor();

        // 5. Display copies and markers from the points and angles.
        RefreshSystem();

        // 6. The two panels.
        DrawMenu1();
        DrawMenu2();

        // 7. One step of the demonstration.
        if (DemoOn)
            Demo();

        // 8. Show the frame; input callbacks run here.
        FinishDraw();
    }
    ExitProgram();
}
