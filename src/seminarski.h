// seminarski.h: everything of the program but its entry point.
//
// The program holds one triangle (A, B, C) and one segment (Q, R), decides in
// every frame how the segment meets the triangle and shows the scene in an
// OpenGL window. This header declares it all, grouped by subject: geometry,
// rotation, the scene state, refresh, input, demonstration, window and
// drawing, overlay. The entry module Kolvanta.cpp owns the frame loop and the
// scene points; seminarski.cpp owns the rest, in the order of a frame.
#ifndef KOLVANTA_SEMINARSKI_H
#define KOLVANTA_SEMINARSKI_H

#include "Point.h"
#include "matrica.h"

#include <cstdio>

// --- Build constants --------------------------------------------------------
// The two deliverables differ only here: kolvanta opens an 800x600 window,
// kolvanta-fs (built with KOLVANTA_FULLSCREEN) takes a 1024x768 screen.
#ifdef KOLVANTA_FULLSCREEN
constexpr int WindowWidth = 1024; // pixels; also the pointer clamp in x
constexpr int WindowHeight = 768; // pixels; also the pointer clamp in y
constexpr bool WindowFullScreen = true;
#else
constexpr int WindowWidth = 800;
constexpr int WindowHeight = 600;
constexpr bool WindowFullScreen = false;
#endif

// The program's pi, for the angles and for the circles and rings of the
// panels. It is a hair below pi, so 90 degrees does not give an exact zero.
constexpr double Pi = 3.14159265;
// Degrees to radians.
constexpr double DegreeFactor = Pi / 180;

// The keys' steps: Q/A, W/S and E/D move the selected point by MoveStep scene
// units along x, y and z; the arrows turn the picture by TurnStep degrees.
constexpr double MoveStep = 0.1;
constexpr int TurnStep = 2;

// Overlay units from the window's centre to its edges as the pointer is
// mapped (NormalizeXScreenCoordinate, NormalizeYScreenCoordinate). The view
// shows a little less at the overlay's depth, 27 tan 15 degrees = 7.235, so a
// click selects a point up to 0.065 units (about 4 pixels at the window's
// edges, none at its centre) farther out than where it is drawn; the
// handles' hit radius is twice their drawn radius and covers that.
constexpr double PointerHalfSpan = 7.3;

// Overlay units: the drawn radius of a handle or a marker, and the distance
// from a handle's centre within which a click selects it.
constexpr double HandleRadius = 0.2;
constexpr double HandleHitRadius = 2 * HandleRadius;

// Every vertex goes to GL with this w, so GL sees a tenth of our coordinates
// (see Vertex in seminarski.cpp).
constexpr double VertexW = 10;

// The panels' two greys, on SetColor's 0..255 scale for each of red, green
// and blue: the dark one of the handles, rims, rings and the pictogram, the
// mid one of the panels' backgrounds, the pictogram's inner triangle and the
// cursor's far corners.
constexpr int DarkGrey = 66;
constexpr int MidGrey = 122;

// --- Vector algebra ----------------------------------------------------------
// All five take their points by value and return by value. Arithmetic is in
// double precision except the multiplier of MnozenjeSkalarom, which is a
// float: a double ratio passed to it is rounded to single precision first.
// u - w is written ZbirVektora(u, MnozenjeSkalarom(w, -1)), which is exact.
Point ZbirVektora(Point u, Point w);
Point MnozenjeSkalarom(Point v, float k);
double SkalarniProizvod(Point u, Point w);
Point VektorskiProizvod(Point u, Point w);
double Norma(Point v);

// --- Planar predicates (on x and y only) ---------------------------------------
int Orijentacija(Point P1, Point P2, Point P3, double eps = 0);
int TackaUnutarTrougla(Point P1, Point P2, Point P3, Point X, double eps = 0);
int PresekDuzDuz(Point P1, Point P2, Point P3, Point P4, Point* T);

// --- Segment-triangle intersection ---------------------------------------------
int Kolvanta(Point A, Point B, Point C, Point Q, Point R, Point* T1, Point* T2);

// The working behind Kolvanta's answer, for the page that shows it
// (KolvantaRacun, in seminarski.cpp). Numbers in scene units, formed
// exactly from the meant values and then rounded; signs exact.
struct Racun {
    int odgovor = 0;        // Kolvanta's answer for the same points: 0, 1 or 2
    Point T1, T2;           // the points it wrote: T1 for 1, T1 and T2 for 2
    bool ravan = false;     // the triangle spans a plane: its normal is not zero
    double normala[3] = {}; // N = (B - A) x (C - A)
    double pomak = 0;       // d = N . A: the plane is N . X = d
    double strane[2] = {};  // N . Q - d and N . R - d
    int znakStrana[2] = {}; // their signs: 1 on the side N points to, -1 the other, 0 in the plane
    bool seku = false;      // the two differ: the line Q R crosses the plane, at
    double t = 0;           //   Q + t (R - Q), t = strane[0] / (strane[0] - strane[1]),
    Point prodor;           //   this point
    // Where seku: the sides of the edges' lines AB, BC, CA on which the line
    // Q R passes (the sign of (R - Q) . ((P1 - Q) x (P2 - Q))); the crossing
    // lies in the closed triangle where no two differ, on an edge's line
    // where one is 0, at a vertex where two are.
    int ivice[3] = {};
    // Where ravan: what a textbook works out next, formed as the rest.
    double normaKvadrat = 0;   // |N|^2
    bool normaTacna = false;   // |N|^2 is a rational's square: |N| and the distances exact
    double norma = 0;          // |N|
    double rastojanja[2] = {}; // |N . Q - d| / |N|, the same for R
    Point podnozja[2];         // the feet of the perpendiculars: P - (N . P - d) / |N|^2 N
    bool ista = false;         // Q = R as meant: no line, no angle
    bool uspravna = false;     // Q R is perpendicular to the plane: one foot for both
    double sinus = 0;          // |N . (R - Q)| / (|N| |R - Q|), where !ista
    double ugao = 0;           // the angle of the line Q R with the plane, degrees, where !ista
    double duzina = 0;         // |R - Q|
    Point teziste;             // the triangle's centroid (A + B + C) / 3
};
void KolvantaRacun(Point A, Point B, Point C, Point Q, Point R, Racun* racun);

// --- Rotation transforms --------------------------------------------------------
Matrica Translacija(Point c);
Matrica RotacijaX(Point c, double theta);
Matrica RotacijaY(Point c, double theta);
Matrica TackaUVektor(Point p);
Point Transformisi(Matrica M, Point p); // M applied to p (not the view's Transform)
void ChangeAngle(int* angle, int step);
void RefreshRotation(Point* target, Point p);

// --- Scene state: module Kolvanta ------------------------------------------------
// The default scene, in scene units: the triangle in the plane z = 0 with its
// apex on the y axis, the segment in the same plane one unit below the base,
// so that there is no intersection. The program starts with it and the
// demonstration starts from it again.
extern const Point DefaultA, DefaultB, DefaultC, DefaultQ, DefaultR;

extern bool Running;      // the frame loop runs while true
extern Point A, B, C;     // triangle vertices, scene units
extern Point Q, R;        // segment ends, scene units
extern Point AR, BR, CR;  // display copies of A, B, C (turned by the angles)
extern Point QR, RR;      // display copies of Q, R
extern Point T1, T2;      // intersection point, or ends of the common piece
extern int StatusPreseka; // last result: 0 none, 1 point, 2 piece
// Triangle colours by result (0..255): [result][0] apex A, [result][1]
// corner B; corner C is white.
extern const double Colors[3][2][3];
extern int DemoOn;            // nonzero while the demonstration runs
extern int DemoCount;         // updates made in the current demonstration phase
extern unsigned int DemoStep; // demonstration phase, 0..6; 7 means finished

// --- The frame's scene and report: module Kolvanta ------------------------------------
// The frame loop (main) calls them in every frame; the benchmarks call them
// to measure the same work.
// The triangle, filled and coloured by the last result, its white outline and
// the white segment, from the display copies.
void DrawScene();
// The message of the last result (StatusPreseka, T1, T2), in Serbian, to out.
void PrintReport(std::FILE* out);

// --- Scene state: module seminarski ------------------------------------------------
extern Point* Links[5];          // editable points, by Index: A, B, C, R, Q
extern const Point* Handles[5];  // their picker handles, by Index: H1 .. H5
extern Point Camera;             // eye of the view; its z is also the overlay depth
extern Point H1, H2, H3, H4, H5; // picker handles of A, B, C, R, Q (overlay units)
extern Point H6, HR6, H6x;       // yangle: reference point, marker, ring centre
extern Point H7, HR7, H7x;       // xangle: reference point, marker, ring centre
extern int Index;                // selected point, 0..4, into Links
extern int xangle;               // turn about X, whole degrees
extern int yangle;               // turn about Y, whole degrees
extern double fxangle;           // demonstration accumulator of xangle, degrees
extern double fyangle;           // demonstration accumulator of yangle, degrees
extern Point Cursor;             // drawn cursor, overlay units; z is its depth
// Points that neither a click on their handle selects nor a key moves, a
// bit each by Index; while any is locked, B starts no demonstration. The
// page's task sets them (src/page_api.cpp); the desktop never does, so
// there they are always 0.
extern unsigned LockedLinks;

void SetupLinks();

// --- Refresh of display copies and indicators -------------------------------------
// RefreshSystem is called by every change of a point or an angle (the key and
// click callbacks, each step of the demonstration) so that the display
// copies follow at once, and once a frame by the loop, harmlessly.
void RefreshSystem();
Point RefreshControl(Point reference, Point centre, double angle);

// --- Input -----------------------------------------------------------------------
void SetupControls();
void KeypressHandler(int key, int action);
void MouseMoveHandler(int x, int y);
void MouseClickHandler(int button, int action);
void LeftMouseClick(int x, int y);
Point PointFromWindow(int x, int y);
bool IsPointInCircle(Point probe, Point centre, double radius);
double NormalizeXScreenCoordinate(int a);
double NormalizeYScreenCoordinate(int a);

// --- Demonstration ----------------------------------------------------------------
// Demo makes one step a frame while DemoOn is set; key B starts it from its
// first phase, or stops it where it stands.
void Demo();
void StartDemo();   // on, from phase 0 (which restores the default scene)
void StopDemo();    // off, where it stands
bool DemoRunning(); // on and not yet past its last phase (then it stands still until B)

// --- Window, view and drawing -------------------------------------------------------
void Initialize();
void FinishDraw();
[[noreturn]] void ExitProgram();
void ClearField();
void Transform(); // the view: projection and camera (not Transformisi)
void SetupView();
void BeginDraw(unsigned mode);
void EndDraw();
void Vertex(Point p);
void Vertex(double x, double y, double z);
void SetColor(double r, double g, double b);

// --- Overlay ------------------------------------------------------------------------
void DrawCursor();
void DrawCircle(double cx, double cy, double radius, int r, int g, int b, bool highlight,
                int count);
void DrawRing(double cx, double cy, double r1, double r2, int red, int green, int blue, int count);
void DrawFunctionCircle(Point p, bool selected);
void DrawMenu1();
void DrawMenu2();

#endif
