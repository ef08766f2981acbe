// seminarski.cpp: geometry, rotation, input, drawing and demonstration.
//
// Everything of the program except main and the scene points lives here, as
// plain functions over the globals below. The sections follow the road of
// the data through one frame: the scene state; the window's start; the view
// and the drawing primitives that draw the scene; the geometry that the
// intersection stage of main calls (vector algebra, planar predicates, the
// segment-triangle intersection); the rotation that turns scene points into
// the display copies; the refresh of those copies and of the panel markers;
// the overlay (cursor and panels); the demonstration; the input callbacks;
// and last the end of the frame, whose buffer swap runs those callbacks.
//
// Output goes to the OpenGL window only; the console report is printed by
// main in Kolvanta.cpp.
#include "seminarski.h"
#include "glfw2.h"
#include "tacno.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <vector>

using namespace glfw2;

// --- Scene state ---------------------------------------------------------------
// Overlay positions are in overlay units: about +-7.235 around the window's
// centre, x to the right, y up, at depth Camera.z. The handles and ring
// centres below are the panels' layout; DrawMenu1 and DrawMenu2 draw around
// them. The order of definition matters: the handles and the cursor read
// Camera, HR6 reads H6 and HR7 reads H7.

Point* Links[5];                  // set by SetupLinks: A, B, C, R, Q
Point Camera(0, 0, 3);            // eye of the view, never changed
Point H1(-5.75, -1.5, Camera.z);  // handle of A: apex of the pictogram
Point H2(-6.5, -3.5, Camera.z);   // handle of B: left corner
Point H3(-5, -3.5, Camera.z);     // handle of C: right corner
Point H4(-5, -4.525, Camera.z);   // handle of R: right end of the bar
Point H5(-6.5, -4.525, Camera.z); // handle of Q: left end of the bar
Point H6(5.75, -5.4, Camera.z);   // 0.8 below H6x: sets the marker's radius
Point HR6(H6.x, H6.y, Camera.z);  // marker of yangle, placed by RefreshSystem
Point H6x(5.75, -4.6, Camera.z);  // centre of the lower ring (yangle)
Point H7(5.75, -3.2, Camera.z);   // 0.8 below H7x: sets the marker's radius
Point HR7(H7.x, H7.y, Camera.z);  // marker of xangle, placed by RefreshSystem
Point H7x(5.75, -2.4, Camera.z);  // centre of the upper ring (xangle)
int Index;                        // selected point: Links[Index]
unsigned LockedLinks = 0;         // none locked: only the page's tasks lock points
int xangle;                       // degrees, turned by Up / Down
int yangle;                       // degrees, turned by Left / Right
double fxangle = xangle;          // degrees, never wrapped
double fyangle = yangle;          // degrees, never wrapped
Point Cursor(0, 0, Camera.z);     // drawn cursor; x, y follow the mouse

// The handle of each point of Links, in the same order (by Index).
const Point* Handles[5] = {&H1, &H2, &H3, &H4, &H5};

void SetupLinks() {
    Links[0] = &A;
    Links[1] = &B;
    Links[2] = &C;
    Links[3] = &R;
    Links[4] = &Q;
}

// --- Window ----------------------------------------------------------------------

void Initialize() {
    if (!glfwInit())
        std::exit(1);
    glfwOpenWindowHint(GLFW_FSAA_SAMPLES, 16);
    if (!glfwOpenWindow(WindowWidth, WindowHeight, 0, 0, 0, 8, 24, 8,
                        WindowFullScreen ? GLFW_FULLSCREEN : GLFW_WINDOW)) {
        glfwTerminate();
        std::exit(1);
    }
    glfwSetWindowTitle("Vadrosel");
    // The only GL state set once; the rest is set again in every frame.
    glEnable(GL_DEPTH_TEST);
}

void ExitProgram() {
    glfwTerminate();
    std::exit(0);
}

// --- View and drawing primitives ------------------------------------------------
// Every vertex is sent with w = VertexW (10), so GL sees a tenth of our
// coordinates while gluLookAt gets Camera unscaled: in our units the eye is
// at (0, 0, 30) and scene z from 20 down to -20 lies between the near and
// far planes.

void ClearField() {
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The view's transforms: projection and camera. (Transformisi, below, is
// the matrix that turns one point.)
void Transform() {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(30, 1, 1, 5);
    gluLookAt(Camera.x, Camera.y, Camera.z, 0, 0, 0, 0, 1, 0);
}

void SetupView() {
    ClearField();
    Transform();
}

void BeginDraw(unsigned mode) { glBegin(mode); }

void EndDraw() { glEnd(); }

// A scene point; x is scaled by height / width because the projection's
// aspect is 1 while the window is wider than high.
void Vertex(Point p) { glVertex4d(p.x * WindowHeight / WindowWidth, p.y, p.z, VertexW); }

void Vertex(double x, double y, double z) { Vertex(Point(x, y, z)); }

// Components on a 0..255 scale; every colour is opaque.
void SetColor(double r, double g, double b) { glColor3d(r / 255, g / 255, b / 255); }

// --- Vector algebra ----------------------------------------------------------------

Point ZbirVektora(Point u, Point w) { return Point(u.x + w.x, u.y + w.y, u.z + w.z); }

// k is a float: a double ratio passed here is rounded to single precision
// first, and each product is then formed in double precision.
Point MnozenjeSkalarom(Point v, float k) {
    const double f = k;
    return Point(f * v.x, f * v.y, f * v.z);
}

// Summed from left to right: (u.x w.x + u.y w.y) + u.z w.z.
double SkalarniProizvod(Point u, Point w) { return u.x * w.x + u.y * w.y + u.z * w.z; }

// The middle component is the negation of (u.x w.z - u.z w.x), so it can be
// a negative zero: (1, 0, 0) x (0, 1, 0) is (0, -0, 1).
Point VektorskiProizvod(Point u, Point w) {
    return Point(u.y * w.z - u.z * w.y, -(u.x * w.z - u.z * w.x), u.x * w.y - u.y * w.x);
}

double Norma(Point v) { return std::sqrt(SkalarniProizvod(v, v)); }

namespace {

// u - w, exactly.
Point Razlika(Point u, Point w) { return ZbirVektora(u, MnozenjeSkalarom(w, -1)); }

} // namespace

// --- Planar predicates ----------------------------------------------------------------
// These look at x and y only, and decide in doubles (with a tolerance eps
// where asked). The intersection makes its decisions exactly with
// predicates of its own (see Kolvanta); it uses PresekDuzDuz to place the
// crossing of a segment with an edge, on points renamed so that the plane it
// works in is the XY plane.

// Orientation of P1, P2, P3: 1 when they turn counter-clockwise (x right,
// y up), -1 when clockwise, 0 when they lie on one line.
//
// With eps = 0 the test is exact up to one rounding: the cross product
// c = (P2 - P1) x (P3 - P1) is formed in double precision and stored in a
// float before its sign is read, so |c| <= 2^-150 counts as 0 and an
// overflow keeps its sign. With eps > 0, P3 counts as on the line when its
// distance from the line P1P2 is at most eps (|c| <= eps |P2 - P1|), which
// is how callers absorb rounding noise; the sign is then decided on the
// double value. Results for non-finite coordinates are undefined.
int Orijentacija(Point P1, Point P2, Point P3, double eps) {
    const Point U = Razlika(P2, P1);
    const Point V = Razlika(P3, P1);
    const double c = U.x * V.y - U.y * V.x;
    const float stored = static_cast<float>(c);
    if (stored == 0 || std::fabs(c) <= eps * std::hypot(U.x, U.y))
        return 0;
    return stored > 0 ? 1 : -1;
}

namespace {

// Whether X lies on the closed segment P1P2 (in XY), within eps.
bool NaDuzi(Point P1, Point P2, Point X, double eps) {
    if (Orijentacija(P1, P2, X, eps) != 0)
        return false;
    const Point U = Razlika(P2, P1);
    const Point V = Razlika(X, P1);
    const double len = std::hypot(U.x, U.y);
    if (len <= eps)
        return std::hypot(V.x, V.y) <= eps;
    const double along = (U.x * V.x + U.y * V.y) / len; // distance from P1 along U
    return along >= -eps && along <= len + eps;
}

} // namespace

// Where X lies against the closed triangle P1 P2 P3: 2 strictly inside,
// 1 on its boundary (on an edge between its ends, or at a vertex), 0 outside.
// A point on the line through an edge but beyond the triangle is outside.
// Either winding gives the same answers. eps is the distance within which a
// point counts as on an edge's line (see Orijentacija). A triangle whose
// vertices lie on one line has no inside: its boundary is the segment they
// span, so X gives 1 on it and 0 elsewhere.
int TackaUnutarTrougla(Point P1, Point P2, Point P3, Point X, double eps) {
    const int o = Orijentacija(P1, P2, P3, eps);
    if (o == 0)
        return NaDuzi(P1, P2, X, eps) || NaDuzi(P2, P3, X, eps) || NaDuzi(P3, P1, X, eps) ? 1 : 0;
    const int d1 = Orijentacija(P1, P2, X, eps);
    const int d2 = Orijentacija(P2, P3, X, eps);
    const int d3 = Orijentacija(P3, P1, X, eps);
    if (o * d1 < 0 || o * d2 < 0 || o * d3 < 0)
        return 0;
    if (d1 == 0 || d2 == 0 || d3 == 0)
        return 1;
    return 2;
}

// Crossing of the segments P1P2 and P3P4 in XY. Returns 1 when they cross at
// a point interior to both (parameters strictly between 0 and 1) and writes
// that point to *T: it lies on P1P2 at the crossing's parameter s along
// P1 -> P2, applied in single precision, so its z is interpolated along P1P2
// and the z of P3 and P4 plays no part. Returns 0 otherwise, leaving *T as it
// was: parallel or collinear segments, a segment with no extent in XY
// (|det| < 1e-20, absolute), and crossings at an end of either segment.
int PresekDuzDuz(Point P1, Point P2, Point P3, Point P4, Point* T) {
    const Point D = Razlika(P2, P1);
    // det = -(D x E), sNum = -(W x E), tNum = -(W x D) with E = P4 - P3 and
    // W = P3 - P1, expanded and summed from left to right.
    const double det =
        (P4.y - P3.y) * P1.x + (P3.y - P4.y) * P2.x + (P2.y - P1.y) * P4.x + (P1.y - P2.y) * P3.x;
    const double sNum = (P4.y - P3.y) * P1.x + (P1.y - P4.y) * P3.x + (P3.y - P1.y) * P4.x;
    const double tNum = -((P3.y - P2.y) * P1.x + (P1.y - P3.y) * P2.x + (P2.y - P1.y) * P3.x);
    if (std::fabs(det) < 1e-20)
        return 0;
    const double s = sNum / det;
    const double t = tNum / det;
    if (!(0 < t && t < 1 && 0 < s && s < 1))
        return 0;
    *T = ZbirVektora(P1, MnozenjeSkalarom(D, s));
    return 1;
}

// --- Segment-triangle intersection --------------------------------------------------
//
// Kolvanta decides how the segment Q R meets the closed triangle A B C:
//   0  no common point;
//   1  exactly one common point, written to *T1;
//   2  a common piece, from *T1 to *T2.
// Order of the ends of a piece: if Q lies in the triangle, *T1 = Q; else if R
// does, *T1 = R; else *T1 is the end nearer Q. *T2 is the other end.
//
// Exactness. Every decision (whether the triangle spans a plane, the side of
// the plane each end lies on, inside / on the boundary / outside, where along
// the segment the crossings with the edges' lines lie) is exact for the values
// the person meant by the coordinates, as tacno::Namera recovers them:
//   - a coordinate within 1e-9 of a multiple of 1/3000000 means that multiple.
//     That is every value the keys (tenths) and the demonstration (1/600)
//     give, however their doubles have drifted, and every decimal with up to
//     six places, typed or in a link;
//   - any other coordinate means the shortest decimal that reads back to the
//     same double (as a link writes it), when that has at most 15 significant
//     digits; else the double itself.
// This holds for every finite coordinate, within +-1000 and beyond; a scene
// with a coordinate that is not finite gives 0 and writes nothing.
//
// How. Each decision is the sign of a polynomial in the coordinates: degree 2
// (orientation within the plane, the normal's components), 3 (the side of a
// plane) or 4 (which of two crossings comes first along the segment). It is
// first evaluated in doubles with a bound on its error that also covers the
// distance from each double to its meant value (at most 1e-9 plus half a unit
// in the last place); only where the value does not clear the bound is it
// evaluated again exactly, in integers (tacno::Ceo; the order of two
// crossings, needed only for a segment in the plane, always is): the meant
// values share the denominator 3000000, or 3000000 10^k 2^b in the rarer cases, and
// multiplied by it they are integers of 32 bits within +-1000.
//
// The printed points are formed as they always have been: the crossing with
// the plane as Q + K (R - Q), K = num / den measured with the
// single-precision unit normal and applied in single precision; a crossing
// with an edge as PresekDuzDuz places it on the edge, or the vertex when it
// lies within 1e-9 times the largest coordinate of one; ends and vertices
// exactly. One case differs, where that point could be far off: where the
// doubles cannot measure K to 1e-7 times the largest coordinate (a sliver
// whose height is at rounding level, a segment so nearly parallel to the
// plane that den is), K comes from the exact sides, in double precision. A
// crossing with the plane at a vertex is formed as any other crossing, so
// its last printed digit may differ from the vertex's.
//
// Planar work. The inside test and the edge crossings work in the coordinate
// plane in which the triangle's projection is largest: the axis of the
// normal's largest absolute component is dropped (z on a tie), so a triangle
// standing upright is handled as well as one lying flat.
//
// A triangle whose vertices lie on one line (its normal exactly the zero
// vector) is degenerate: result 0, nothing written. *T1 may also be written
// when the result is 0 (the plane is crossed outside the triangle, or an end
// on the plane lies outside it).

namespace {

// Largest absolute coordinate of the five points, at least 1.
double Velicina(const Point* tacke, int broj) {
    double m = 1;
    for (int i = 0; i < broj; i++)
        m = std::max({m, std::fabs(tacke[i].x), std::fabs(tacke[i].y), std::fabs(tacke[i].z)});
    return m;
}

// Axis to drop so that the triangle with normal N projects largest: 0 for x,
// 1 for y, 2 for z; z wins ties.
int Osa(Point N) {
    const double ax = std::fabs(N.x), ay = std::fabs(N.y), az = std::fabs(N.z);
    if (az >= ax && az >= ay)
        return 2;
    return ax >= ay ? 0 : 1;
}

// The axes renamed cyclically so that the dropped one comes last: the planar
// predicates then work in the chosen plane, and PresekDuzDuz interpolates the
// dropped coordinate. IzProjekcije undoes UProjekciju.
Point UProjekciju(Point p, int osa) {
    if (osa == 0)
        return Point(p.y, p.z, p.x);
    if (osa == 1)
        return Point(p.z, p.x, p.y);
    return p;
}

Point IzProjekcije(Point p, int osa) {
    if (osa == 0)
        return Point(p.z, p.x, p.y);
    if (osa == 1)
        return Point(p.y, p.z, p.x);
    return p;
}

// Signed distance of X from the line P1 -> P2 in XY: positive on the left.
double Udaljenost(Point P1, Point P2, Point X) {
    const Point U = Razlika(P2, P1);
    const Point V = Razlika(X, P1);
    return (U.x * V.y - U.y * V.x) / std::hypot(U.x, U.y);
}

// The places of the five points of one call.
enum Mesto { MA, MB, MC, MQ, MR };

// The exact decisions on the five points of one call (see Exactness above).
// Each sign is certified in doubles where it can be; the meant values are
// formed, once, the first time a decision needs them.
class Odluke {
  public:
    explicit Odluke(const Point (&tacke)[5]) {
        double m = 0;
        for (int i = 0; i < 5; i++) {
            c_[i][0] = tacke[i].x;
            c_[i][1] = tacke[i].y;
            c_[i][2] = tacke[i].z;
            m = std::max(m, std::max(std::fabs(tacke[i].x),
                                     std::max(std::fabs(tacke[i].y), std::fabs(tacke[i].z))));
        }
        // Every difference of two coordinates is at most U = 2 m in doubles,
        // and at most e from the difference of the meant values (its own
        // rounding, and the distance of each double from its meant value).
        const double U = 2 * m;
        const double e = U * Eps + 2 * (tacno::Tolerancija + m * Eps);
        const double Ue = U + e;
        granica2_ = (2 * e * (2 * U + e) + 4 * Eps * Ue * Ue) * Sigurnost;
        granica3_ = (6 * e * (3 * U * U + 3 * U * e + e * e) + 96 * Eps * Ue * Ue * Ue) * Sigurnost;
    }

    // The sign of component osa of (P[j] - P[i]) x (P[l] - P[k]). With k = i
    // it is the orientation of P[i], P[j], P[l] in the plane that drops axis
    // osa, its other two axes taken in cyclic order (for osa = 2: x right, y
    // up): 1 counter-clockwise, -1 clockwise, 0 on one line. Exact.
    int Vektorski(int osa, int i, int j, int k, int l) {
        const int s = (osa + 1) % 3, t = (osa + 2) % 3;
        const double us = c_[j][s] - c_[i][s], ut = c_[j][t] - c_[i][t];
        const double ws = c_[l][s] - c_[k][s], wt = c_[l][t] - c_[k][t];
        const double v = us * wt - ut * ws;
        if (v > granica2_)
            return 1;
        if (v < -granica2_)
            return -1;
        return VektorskiTacno(osa, i, j, k, l).Znak();
    }

    // The same component on the meant values, times the common denominator
    // squared.
    tacno::Ceo VektorskiTacno(int osa, int i, int j, int k, int l) {
        Tacno();
        const int s = (osa + 1) % 3, t = (osa + 2) % 3;
        return (N(j, s) - N(i, s)) * (N(l, t) - N(k, t)) -
               (N(j, t) - N(i, t)) * (N(l, s) - N(k, s));
    }

    // The sign of (P[l] - P[i]) . ((P[j] - P[i]) x (P[k] - P[i])): 1 when P[l]
    // lies on the side of the plane P[i] P[j] P[k] that its normal
    // (P[j] - P[i]) x (P[k] - P[i]) points to, -1 on the other side, 0 when
    // the four points lie in one plane. Exact.
    int Zapremina(int i, int j, int k, int l) {
        const double* o = c_[i];
        const double u0 = c_[j][0] - o[0], u1 = c_[j][1] - o[1], u2 = c_[j][2] - o[2];
        const double w0 = c_[k][0] - o[0], w1 = c_[k][1] - o[1], w2 = c_[k][2] - o[2];
        const double z0 = c_[l][0] - o[0], z1 = c_[l][1] - o[1], z2 = c_[l][2] - o[2];
        const double v =
            z0 * (u1 * w2 - u2 * w1) + z1 * (u2 * w0 - u0 * w2) + z2 * (u0 * w1 - u1 * w0);
        if (v > granica3_)
            return 1;
        if (v < -granica3_)
            return -1;
        return ZapreminaTacno(i, j, k, l).Znak();
    }

    // The same product on the meant values, times the common denominator cubed.
    tacno::Ceo ZapreminaTacno(int i, int j, int k, int l) {
        Tacno();
        tacno::Ceo u[3], w[3], z[3];
        for (int a = 0; a < 3; a++) {
            u[a] = N(j, a) - N(i, a);
            w[a] = N(k, a) - N(i, a);
            z[a] = N(l, a) - N(i, a);
        }
        return z[0] * (u[1] * w[2] - u[2] * w[1]) + z[1] * (u[2] * w[0] - u[0] * w[2]) +
               z[2] * (u[0] * w[1] - u[1] * w[0]);
    }

    // Whether P[i] and P[j] are the same point, as meant.
    bool Isto(int i, int j) {
        Tacno();
        return N(i, 0) == N(j, 0) && N(i, 1) == N(j, 1) && N(i, 2) == N(j, 2);
    }

    // Coordinate a of P[i] as meant, times the common denominator.
    const tacno::Ceo& Koordinata(int i, int a) {
        Tacno();
        return N(i, a);
    }

    // v over the common denominator to the power stepen, as a double: to a
    // relative 2^-51 or so, its sign and a zero exact. For showing a value
    // formed exactly, never for a decision.
    double Broj(const tacno::Ceo& v, int stepen) { return Kolicnik(v, tacno::Ceo(1), stepen); }

    // v / (w times the common denominator to the power stepen), w > 0, as a
    // double, as Broj gives one.
    double Kolicnik(const tacno::Ceo& v, const tacno::Ceo& w, int stepen) {
        Tacno();
        tacno::Ceo imenilac = w;
        for (int i = 0; i < stepen; i++)
            imenilac = imenilac * tacno::Ceo(3000000).PutaDeset(k_);
        long ev, ei;
        const double mv = v.Mantisa(&ev), mi = imenilac.Mantisa(&ei);
        return std::ldexp(mv / mi, static_cast<int>(ev - ei) - b_ * stepen);
    }

  private:
    static constexpr double Eps = 0x1p-52;           // twice the unit roundoff
    static constexpr double Sigurnost = 1 + 0x1p-20; // covers the rounding of a bound
    double c_[5][3];                                 // A, B, C, Q, R as given
    double granica2_, granica3_; // bounds on the error of a product of two, of three differences
    std::vector<tacno::Ceo> n_;  // meant values times the common denominator, once formed
    int k_ = 0, b_ = 0;          // the common denominator: 3000000 10^k_ 2^b_, once formed

    const tacno::Ceo& N(int i, int a) const { return n_[3 * i + a]; }

    void Tacno() {
        if (!n_.empty())
            return;
        tacno::Vrednost v[5][3];
        int k = 0, b = 0;
        for (int i = 0; i < 5; i++)
            for (int a = 0; a < 3; a++) {
                v[i][a] = tacno::Namera(c_[i][a]);
                k = std::max(k, v[i][a].k);
                b = std::max(b, v[i][a].b);
            }
        k_ = k;
        b_ = b;
        n_.reserve(15);
        for (int i = 0; i < 5; i++)
            for (int a = 0; a < 3; a++)
                n_.push_back(v[i][a].brojilac.PutaDeset(k - v[i][a].k).Pomeri(b - v[i][a].b));
    }
};

// The axis of the normal's largest absolute component, as meant (z, then x
// on a tie, as Osa).
int NajvecaOsa(Odluke& odluke) {
    tacno::Ceo n[3];
    for (int a = 0; a < 3; a++)
        n[a] = odluke.VektorskiTacno(a, MA, MB, MA, MC);
    if (UporediApsolutno(n[2], n[0]) >= 0 && UporediApsolutno(n[2], n[1]) >= 0)
        return 2;
    return UporediApsolutno(n[0], n[1]) >= 0 ? 0 : 1;
}

// One edge of the triangle: its vertices' places with the opposite vertex's,
// which tells the inner side, and the same vertices renamed and in scene
// coordinates.
struct Ivica {
    int m1, m2, treca; // places: first and second vertex, opposite vertex
    Point p1, p2;      // renamed: first and second vertex
    Point s1, s2;      // scene: first and second vertex
};

// The point where the segment Q R (scene and renamed) meets the line of the
// edge e at parameter t along Q -> R: a vertex when it lies within eps of
// one, otherwise the point that PresekDuzDuz places on the edge.
Point TackaNaIvici(const Ivica& e, Point Q, Point R, Point q, Point r, double t, int osa,
                   double eps) {
    const Point QR = Razlika(R, Q);
    const Point X(Q.x + t * QR.x, Q.y + t * QR.y, Q.z + t * QR.z);
    if (Norma(Razlika(X, e.s1)) <= eps)
        return e.s1;
    if (Norma(Razlika(X, e.s2)) <= eps)
        return e.s2;
    Point T;
    if (PresekDuzDuz(e.p1, e.p2, q, r, &T))
        return IzProjekcije(T, osa);
    return X;
}

// The place of the common vertex of two different edges.
int ZajednickoTeme(const Ivica& e, const Ivica& f) {
    return e.m1 == f.m1 || e.m1 == f.m2 ? e.m1 : e.m2;
}

// For two edges whose lines the segment Q R crosses: 1 when it crosses the
// line of e after that of f along Q -> R, -1 before, 0 at the same point.
// With dq, dr the components that give the sides of Q and R (of opposite
// signs, or one zero), the crossing lies at |dq| / (|dq| + |dr|), so the
// order is the sign of |dq(e)| |dr(f)| - |dq(f)| |dr(e)|: exact, of degree 4.
int Redosled(Odluke& odluke, int osa, const Ivica& e, const Ivica& f) {
    const tacno::Ceo qe = odluke.VektorskiTacno(osa, e.m1, e.m2, e.m1, MQ);
    const tacno::Ceo re = odluke.VektorskiTacno(osa, e.m1, e.m2, e.m1, MR);
    const tacno::Ceo qf = odluke.VektorskiTacno(osa, f.m1, f.m2, f.m1, MQ);
    const tacno::Ceo rf = odluke.VektorskiTacno(osa, f.m1, f.m2, f.m1, MR);
    return UporediApsolutno(qe * rf, qf * re);
}

// The segment Q R lies in the plane of the triangle: clip it against the
// three inner half-planes of the triangle's edges (in the plane that drops
// axis osa) and report what is left of it.
//
// Whether what is left is nothing, one point or a piece is decided from the
// positions of the given points against lines through given points, never
// from the length of the clipped piece: a segment that cuts a sharp corner of
// a thin triangle, or misses it, does so by far less than rounding can show
// in a computed point.
int UZajednickojRavni(Odluke& odluke, const Ivica (&ivice)[3], Point Q, Point R, int osa,
                      double eps, Point* T1, Point* T2) {
    const Point q = UProjekciju(Q, osa), r = UProjekciju(R, osa);
    double tOd = 0, tDo = 1;             // what is left: Q + t (R - Q), tOd <= t <= tDo
    const Ivica* ulaz = nullptr;         // edge where the piece starts, if not at Q
    const Ivica* izlaz = nullptr;        // edge where the piece ends, if not at R
    int unutraUlaz = 0, unutraIzlaz = 0; // their inner sides (+1 left, -1 right)
    bool rNaUlazu = false;               // R lies on the line of an edge through which Q R enters
    bool qNaIzlazu = false;              // Q lies on the line of an edge through which Q R leaves
    for (const Ivica& e : ivice) {
        const int unutra = odluke.Vektorski(osa, e.m1, e.m2, e.m1, e.treca);
        const int sq = unutra * odluke.Vektorski(osa, e.m1, e.m2, e.m1, MQ); // > 0 inner side
        const int sr = unutra * odluke.Vektorski(osa, e.m1, e.m2, e.m1, MR);
        if (sq < 0 && sr < 0)
            return 0;
        if (sq >= 0 && sr >= 0)
            continue;
        // Where Q R crosses the edge's line, measured in doubles for the
        // printed point only.
        const double fq = sq == 0 ? 0 : std::fabs(Udaljenost(e.p1, e.p2, q));
        const double fr = sr == 0 ? 0 : std::fabs(Udaljenost(e.p1, e.p2, r));
        const double t = fq + fr > 0 ? fq / (fq + fr) : 0.5;
        if (sq < 0) {
            rNaUlazu = rNaUlazu || sr == 0;
            if (ulaz == nullptr || Redosled(odluke, osa, e, *ulaz) > 0) {
                tOd = t;
                ulaz = &e;
                unutraUlaz = unutra;
            }
        } else {
            qNaIzlazu = qNaIzlazu || sq == 0;
            if (izlaz == nullptr || Redosled(odluke, osa, e, *izlaz) < 0) {
                tDo = t;
                izlaz = &e;
                unutraIzlaz = unutra;
            }
        }
    }
    const bool qUnutra = ulaz == nullptr;
    const bool rUnutra = izlaz == nullptr;
    bool tacka; // what is left is one point
    if (!qUnutra && !rUnutra) {
        // The piece runs from the line of one edge (ulaz) to the line of
        // another (izlaz), which meet at their common vertex V. It shrinks to
        // V as the line of Q R comes to V, and is empty once the line has
        // passed it, so the side of the line Q R on which V lies decides: the
        // piece is real when that side agrees with the sign of klin, which
        // the corner at V fixes (the edges' directions and inner sides).
        const int v = ZajednickoTeme(*ulaz, *izlaz);
        const int stranaV = odluke.Vektorski(osa, MQ, MR, MQ, v);
        if (stranaV == 0) {
            tacka = true;
        } else {
            const int klin = unutraUlaz * unutraIzlaz *
                             odluke.Vektorski(osa, izlaz->m1, izlaz->m2, ulaz->m1, ulaz->m2);
            if (klin * stranaV < 0)
                return 0;
            tacka = false;
        }
    } else if (!qUnutra) {
        tacka = rNaUlazu; // entering exactly where it ends
    } else if (!rUnutra) {
        tacka = qNaIzlazu; // leaving exactly where it starts
    } else {
        tacka = odluke.Isto(MQ, MR);
    }
    if (tacka) {
        if (qUnutra)
            *T1 = Q;
        else if (rUnutra)
            *T1 = R;
        else
            *T1 = TackaNaIvici(*ulaz, Q, R, q, r, tOd, osa, eps);
        return 1;
    }
    if (qUnutra) {
        *T1 = Q;
        *T2 = rUnutra ? R : TackaNaIvici(*izlaz, Q, R, q, r, tDo, osa, eps);
    } else if (rUnutra) {
        *T1 = R;
        *T2 = TackaNaIvici(*ulaz, Q, R, q, r, tOd, osa, eps);
    } else {
        *T1 = TackaNaIvici(*ulaz, Q, R, q, r, tOd, osa, eps);
        *T2 = TackaNaIvici(*izlaz, Q, R, q, r, tDo, osa, eps);
    }
    return 2;
}

} // namespace

int Kolvanta(Point A, Point B, Point C, Point Q, Point R, Point* T1, Point* T2) {
    const Point tacke[5] = {A, B, C, Q, R};
    for (const Point& p : tacke)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return 0;
    Odluke odluke(tacke);
    const double eps = 1e-9 * Velicina(tacke, 5); // for forming points only

    // Whether the triangle spans a plane (its normal is not the zero vector),
    // and the sides of that plane on which Q and R lie.
    int znakN[3]; // signs of the normal's components
    for (int a = 0; a < 3; a++)
        znakN[a] = odluke.Vektorski(a, MA, MB, MA, MC);
    if (znakN[0] == 0 && znakN[1] == 0 && znakN[2] == 0)
        return 0;
    const int sQ = odluke.Zapremina(MA, MB, MC, MQ);
    const int sR = odluke.Zapremina(MA, MB, MC, MR);
    if (sQ == sR && sQ != 0) // both ends on one side, or parallel to the plane off it
        return 0;

    // The plane as the doubles measure it. They measure it well unless the
    // triangle is a sliver whose height is at the level of rounding.
    const Point N = VektorskiProizvod(Razlika(B, A), Razlika(C, A));
    const double duzinaN = Norma(N);
    const double najduzaIvica =
        std::max({Norma(Razlika(B, A)), Norma(Razlika(C, A)), Norma(Razlika(C, B))});
    const bool merena = duzinaN > eps * najduzaIvica;

    // The triangle in the coordinate plane where it projects largest.
    int osa = Osa(N);
    if (!merena || znakN[osa] == 0)
        osa = NajvecaOsa(odluke);
    auto uTrouglu = [&](int x) {
        const int o = znakN[osa]; // the projected triangle's winding, not 0
        const int d1 = odluke.Vektorski(osa, MA, MB, MA, x);
        const int d2 = odluke.Vektorski(osa, MB, MC, MB, x);
        const int d3 = odluke.Vektorski(osa, MC, MA, MC, x);
        return !(o * d1 < 0 || o * d2 < 0 || o * d3 < 0);
    };

    if (sQ == 0 && sR == 0) {
        const Point a = UProjekciju(A, osa), b = UProjekciju(B, osa), c = UProjekciju(C, osa);
        const Ivica ivice[3] = {
            {MA, MB, MC, a, b, A, B}, {MA, MC, MB, a, c, A, C}, {MB, MC, MA, b, c, B, C}};
        return UZajednickojRavni(odluke, ivice, Q, R, osa, eps, T1, T2);
    }
    if (sQ == 0) {
        *T1 = Q;
        return uTrouglu(MQ) ? 1 : 0;
    }
    if (sR == 0) {
        *T1 = R;
        return uTrouglu(MR) ? 1 : 0;
    }

    // Q and R on opposite sides: the segment crosses the plane. The printed
    // point uses the plane as measured with the single-precision unit normal
    // and the single-precision K, unless rounding may have moved it by more
    // than 1e-7 times the largest coordinate: a sliver, or a segment so
    // nearly parallel to the plane that den is at the level of rounding.
    // Then K comes from the exact sides, in double precision.
    const Point QR = Razlika(R, Q);
    bool izmereno = false;
    if (merena) {
        const Point n = MnozenjeSkalarom(N, 1 / duzinaN);
        const double num = SkalarniProizvod(A, n) - SkalarniProizvod(Q, n);
        const double den = SkalarniProizvod(QR, n);
        const double K = num / den;
        // Bounds on the rounding of num and den: of the products and sums,
        // of the normal's direction, and of the coordinates themselves (a
        // decimal is held to half a unit in the last place).
        auto apsolutno = [](Point u, Point w) {
            return std::fabs(u.x * w.x) + std::fabs(u.y * w.y) + std::fabs(u.z * w.z);
        };
        const double smer = 8 * DBL_EPSILON * Norma(Razlika(B, A)) * Norma(Razlika(C, A)) / duzinaN;
        const double ulazi = 2 * DBL_EPSILON * Velicina(tacke, 5) *
                             (std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z));
        const double greskaNum = 4 * DBL_EPSILON * (apsolutno(A, n) + apsolutno(Q, n)) +
                                 Norma(Razlika(A, Q)) * smer + ulazi;
        const double greskaDen = 4 * DBL_EPSILON * apsolutno(QR, n) + Norma(QR) * smer + ulazi;
        const double greska = (greskaNum + std::fabs(K) * greskaDen) / std::fabs(den) * Norma(QR);
        if (greska <= 1e-7 * Velicina(tacke, 5)) {
            *T1 = ZbirVektora(Q, MnozenjeSkalarom(QR, K));
            izmereno = true;
        }
    }
    if (!izmereno) {
        const tacno::Ceo vQ = odluke.ZapreminaTacno(MA, MB, MC, MQ);
        const tacno::Ceo vR = odluke.ZapreminaTacno(MA, MB, MC, MR);
        long eq, ed;
        const double mq = vQ.Mantisa(&eq), md = (vQ - vR).Mantisa(&ed);
        const double K = std::ldexp(mq / md, static_cast<int>(eq - ed)); // in (0, 1)
        *T1 = Point(Q.x + K * QR.x, Q.y + K * QR.y, Q.z + K * QR.z);
    }

    // Whether the crossing lies in the triangle is decided without any
    // computed crossing point: for each edge P1 P2 the sign of the volume
    // (R - Q) . ((P1 - Q) x (P2 - Q)) tells on which side of the edge's line
    // the segment passes, and the crossing is in the closed triangle when no
    // two of the three sides differ.
    const int s1 = odluke.Zapremina(MQ, MA, MB, MR);
    const int s2 = odluke.Zapremina(MQ, MB, MC, MR);
    const int s3 = odluke.Zapremina(MQ, MC, MA, MR);
    const bool levo = s1 > 0 || s2 > 0 || s3 > 0, desno = s1 < 0 || s2 < 0 || s3 < 0;
    return levo && desno ? 0 : 1;
}

// --- The working behind the answer ---------------------------------------------------
//
namespace {

// Degrees in a radian, to the double's precision (the angle that the
// working shows is a measure, not one of the program's turns).
constexpr double GradiURadijanu = 57.295779513082320876798;

// KolvantaRacun's second half, where the triangle spans a plane: the
// centroid, |N|, the distances of Q and R from the plane, the feet of the
// perpendiculars and the angle of the line Q R with the plane, from the
// exact normal n (times the common denominator squared)
// and the sides vQ, vR (times its cube).
void RacunProstora(Odluke& odluke, const Point& Q, const Point& R, const tacno::Ceo (&n)[3],
                   const tacno::Ceo& vQ, const tacno::Ceo& vR, Racun* racun) {
    Racun& r = *racun;
    tacno::Ceo teziste[3];
    for (int a = 0; a < 3; a++)
        teziste[a] = odluke.Koordinata(MA, a) + odluke.Koordinata(MB, a) + odluke.Koordinata(MC, a);
    r.teziste = Point(odluke.Kolicnik(teziste[0], tacno::Ceo(3), 1),
                      odluke.Kolicnik(teziste[1], tacno::Ceo(3), 1),
                      odluke.Kolicnik(teziste[2], tacno::Ceo(3), 1));
    tacno::Ceo m; // |N|^2, times the common denominator to the fourth
    for (const tacno::Ceo& c : n)
        m = m + c * c;
    r.normaKvadrat = odluke.Broj(m, 4);
    const tacno::Ceo koren = tacno::Koren(m);
    r.normaTacna = koren * koren == m;
    r.norma = r.normaTacna ? odluke.Broj(koren, 2) : std::sqrt(r.normaKvadrat);
    const Point krajevi[2] = {Q, R};
    const tacno::Ceo strane[2] = {vQ, vR};
    for (int i = 0; i < 2; i++) {
        const tacno::Ceo apsolutno = strane[i].Znak() < 0 ? -strane[i] : strane[i];
        // |s| / |N|: s / D^3 over the root of m / D^4.
        r.rastojanja[i] = r.normaTacna ? odluke.Kolicnik(apsolutno, koren, 1)
                                       : std::sqrt(odluke.Kolicnik(apsolutno * apsolutno, m, 2));
        if (strane[i].Znak() == 0) {
            r.podnozja[i] = krajevi[i];
            continue;
        }
        // P - s N / |N|^2, the correction s N_a / |N|^2 = S N_a / (D m) formed
        // exactly: a coordinate along which N has no part stays as it is.
        const double p[3] = {krajevi[i].x, krajevi[i].y, krajevi[i].z};
        double f[3];
        for (int a = 0; a < 3; a++)
            f[a] = p[a] - odluke.Kolicnik(strane[i] * n[a], m, 1);
        r.podnozja[i] = Point(f[0], f[1], f[2]);
    }
    r.ista = odluke.Isto(MQ, MR);
    if (r.ista)
        return;
    tacno::Ceo u[3], duzina; // R - Q, times the common denominator; |R - Q|^2, its square
    for (int a = 0; a < 3; a++) {
        u[a] = odluke.Koordinata(MR, a) - odluke.Koordinata(MQ, a);
        duzina = duzina + u[a] * u[a];
    }
    r.duzina = std::sqrt(odluke.Broj(duzina, 2));
    r.uspravna = true;
    for (int a = 0; a < 3; a++)
        r.uspravna =
            r.uspravna && n[(a + 1) % 3] * u[(a + 2) % 3] == n[(a + 2) % 3] * u[(a + 1) % 3];
    if (r.uspravna) {
        r.podnozja[1] = r.podnozja[0];
        r.sinus = 1;
        r.ugao = 90;
        return;
    }
    const tacno::Ceo skalarni = vR - vQ; // N . (R - Q), times the common denominator cubed
    if (skalarni.Znak() == 0)
        return; // parallel: sin 0, 0 degrees
    r.sinus = std::sqrt(std::min(1.0, odluke.Kolicnik(skalarni * skalarni, m * duzina, 0)));
    r.ugao = std::asin(r.sinus) * GradiURadijanu; // not the turns' DegreeFactor: a measure
}

} // namespace

// KolvantaRacun writes down what a textbook would before Kolvanta's answer
// for the same five points: the plane of the triangle, with its normal
// N = (B - A) x (C - A) and d = N . A; the side of the plane each end lies
// on, N . Q - d and N . R - d; where the line Q R crosses the plane; and on
// which side of each edge's line the line Q R passes there. Each sign is the
// one that Kolvanta's own predicates give (Odluke), and each number is
// formed exactly from the values the person meant before it is rounded to
// a double: a value that is zero as meant is 0, whatever the doubles of the
// coordinates would make of it, so the working never contradicts the
// answer. The page shows it (src/page_api.cpp); the desktop does not.

void KolvantaRacun(Point A, Point B, Point C, Point Q, Point R, Racun* racun) {
    Racun& r = *racun;
    r = Racun();
    r.odgovor = Kolvanta(A, B, C, Q, R, &r.T1, &r.T2);
    const Point tacke[5] = {A, B, C, Q, R};
    for (const Point& p : tacke)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return;
    Odluke odluke(tacke);

    tacno::Ceo n[3]; // the normal, times the common denominator squared
    for (int a = 0; a < 3; a++) {
        n[a] = odluke.VektorskiTacno(a, MA, MB, MA, MC);
        r.normala[a] = odluke.Broj(n[a], 2);
        r.ravan = r.ravan || odluke.Vektorski(a, MA, MB, MA, MC) != 0;
    }
    tacno::Ceo d; // N . A, times the common denominator cubed
    for (int a = 0; a < 3; a++)
        d = d + n[a] * odluke.Koordinata(MA, a);
    r.pomak = odluke.Broj(d, 3);

    const tacno::Ceo vQ = odluke.ZapreminaTacno(MA, MB, MC, MQ);
    const tacno::Ceo vR = odluke.ZapreminaTacno(MA, MB, MC, MR);
    r.strane[0] = odluke.Broj(vQ, 3);
    r.strane[1] = odluke.Broj(vR, 3);
    r.znakStrana[0] = odluke.Zapremina(MA, MB, MC, MQ);
    r.znakStrana[1] = odluke.Zapremina(MA, MB, MC, MR);
    if (r.ravan)
        RacunProstora(odluke, Q, R, n, vQ, vR, &r);
    r.seku = !(vQ == vR);
    if (!r.seku)
        return;

    // t = vQ / (vQ - vR), as Kolvanta forms it where the doubles cannot.
    long eq, ed;
    const double mq = vQ.Mantisa(&eq), md = (vQ - vR).Mantisa(&ed);
    r.t = std::ldexp(mq / md, static_cast<int>(eq - ed));
    const Point QR = Razlika(R, Q);
    r.prodor = Point(Q.x + r.t * QR.x, Q.y + r.t * QR.y, Q.z + r.t * QR.z);
    r.ivice[0] = odluke.Zapremina(MQ, MA, MB, MR);
    r.ivice[1] = odluke.Zapremina(MQ, MB, MC, MR);
    r.ivice[2] = odluke.Zapremina(MQ, MC, MA, MR);
}

// --- Rotation transforms --------------------------------------------------------------
// 4x4 homogeneous matrices of single-precision elements acting on 4x1
// columns. Angles are in radians here; cosine and sine come from the double
// library functions and are stored rounded to single precision.

Matrica Translacija(Point c) {
    Matrica m(4, 4);
    m(0, 0) = 1;
    m(1, 1) = 1;
    m(2, 2) = 1;
    m(3, 3) = 1;
    m(0, 3) = static_cast<float>(c.x);
    m(1, 3) = static_cast<float>(c.y);
    m(2, 3) = static_cast<float>(c.z);
    return m;
}

// Rotation by theta about the axis parallel to X through c; positive theta
// turns +Y towards +Z.
Matrica RotacijaX(Point c, double theta) {
    Matrica r(4, 4);
    const Point minusC = MnozenjeSkalarom(c, -1);
    const Matrica naCentar = Translacija(c);
    const Matrica odCentra = Translacija(minusC);
    const float cs = static_cast<float>(std::cos(theta));
    const float sn = static_cast<float>(std::sin(theta));
    r(0, 0) = 1;
    r(1, 1) = cs;
    r(1, 2) = -sn;
    r(2, 1) = sn;
    r(2, 2) = cs;
    r(3, 3) = 1;
    return (naCentar * r) * odCentra;
}

// Rotation by theta about the axis parallel to Y through c; positive theta
// turns +Z towards +X and +X towards -Z.
Matrica RotacijaY(Point c, double theta) {
    Matrica r(4, 4);
    const Point minusC = MnozenjeSkalarom(c, -1);
    const Matrica naCentar = Translacija(c);
    const Matrica odCentra = Translacija(minusC);
    const float cs = static_cast<float>(std::cos(theta));
    const float sn = static_cast<float>(std::sin(theta));
    r(0, 0) = cs;
    r(1, 1) = 1;
    r(0, 2) = sn;
    r(2, 0) = -sn;
    r(2, 2) = cs;
    r(3, 3) = 1;
    return (naCentar * r) * odCentra;
}

Matrica TackaUVektor(Point p) {
    Matrica v(4, 1);
    v(0, 0) = static_cast<float>(p.x);
    v(1, 0) = static_cast<float>(p.y);
    v(2, 0) = static_cast<float>(p.z);
    v(3, 0) = 1;
    return v;
}

Point Transformisi(Matrica M, Point p) {
    const Matrica v = TackaUVektor(p);
    Matrica r = M * v;
    return Point(r(0, 0), r(1, 0), r(2, 0));
}

// Adds step degrees and wraps once each way into 1..360 (0 becomes 360) for
// sums in -359..720; sums beyond that stay outside one turn.
void ChangeAngle(int* angle, int step) {
    *angle += step;
    if (*angle >= 360)
        *angle -= 360;
    if (*angle <= 0)
        *angle += 360;
}

// The display copy of p: turned about X by xangle, then about Y by yangle,
// both axes through the origin.
void RefreshRotation(Point* target, Point p) {
    const Point o;
    *target = p;
    const double thetaX = xangle * DegreeFactor;
    *target = Transformisi(RotacijaX(o, thetaX), *target);
    const double thetaY = yangle * DegreeFactor;
    *target = Transformisi(RotacijaY(o, thetaY), *target);
}

// --- Refresh of display copies and indicators ---------------------------------------
// Keeps no state: a second call without a change in between writes the same
// values again.

void RefreshSystem() {
    RefreshRotation(&AR, A);
    RefreshRotation(&BR, B);
    RefreshRotation(&CR, C);
    RefreshRotation(&QR, Q);
    RefreshRotation(&RR, R);
    HR6 = RefreshControl(H6, H6x, yangle);
    HR7 = RefreshControl(H7, H7x, xangle);
}

// Position of a marker on its ring for an angle in degrees: right of the
// centre at 0, counter-clockwise as the angle grows. The radius is the
// distance of the reference point from the centre in x and y; z is 0.
Point RefreshControl(Point reference, Point centre, double angle) {
    const Point d(reference.x - centre.x, reference.y - centre.y, 0);
    const double r = Norma(d);
    const double t = angle * DegreeFactor;
    return Point(centre.x + r * std::cos(t), centre.y + r * std::sin(t), 0);
}

// --- Overlay: cursor and panels ------------------------------------------------------
// All overlay shapes lie in the plane z = Camera.z with the depth test on,
// so where two overlap the one drawn first stays in front. The drawing order
// below is therefore the stacking order, front first. pi is 3.14159265 here.

namespace {

void OverlayVertex(double x, double y) { glVertex4d(x, y, Camera.z, VertexW); }

// A panel's background (mid grey in the middle, black at the ends) and then
// its slightly larger frame (white in the middle), of which only a thin
// border shows. sign is -1 for the left panel and 1 for its mirror image.
void DrawPanel(double sign) {
    BeginDraw(GL_QUAD_STRIP);
    SetColor(0, 0, 0);
    OverlayVertex(sign * 6.95, -0.1);
    OverlayVertex(sign * 4.55, -0.1);
    SetColor(MidGrey, MidGrey, MidGrey);
    OverlayVertex(sign * 6.95, -2);
    OverlayVertex(sign * 4.55, -2);
    OverlayVertex(sign * 6.95, -5);
    OverlayVertex(sign * 4.55, -5);
    SetColor(0, 0, 0);
    OverlayVertex(sign * 6.95, -6.9);
    OverlayVertex(sign * 4.55, -6.9);
    EndDraw();

    BeginDraw(GL_QUAD_STRIP);
    SetColor(0, 0, 0);
    OverlayVertex(sign * 7, 0);
    OverlayVertex(sign * 4.5, 0);
    SetColor(255, 255, 255);
    OverlayVertex(sign * 7, -2);
    OverlayVertex(sign * 4.5, -2);
    OverlayVertex(sign * 7, -5);
    OverlayVertex(sign * 4.5, -5);
    SetColor(0, 0, 0);
    OverlayVertex(sign * 7, -7);
    OverlayVertex(sign * 4.5, -7);
    EndDraw();
}

} // namespace

// The arrow, tip at Cursor, pointing up and to the left; a fan from the tip.
void DrawCursor() {
    const double x = Cursor.x, y = Cursor.y;
    BeginDraw(GL_POLYGON);
    SetColor(255, 255, 255);
    glVertex4d(x, y, Cursor.z, VertexW);
    SetColor(MidGrey, MidGrey, MidGrey);
    glVertex4d(x + 1, y - 0.5, Cursor.z, VertexW);
    glVertex4d(x + 0.5, y - 0.5, Cursor.z, VertexW);
    glVertex4d(x + 0.5, y - 1, Cursor.z, VertexW);
    EndDraw();
}

// A disc of count segments; the rim is dark grey when highlight is set,
// otherwise the centre's colour. count must be at least 1.
void DrawCircle(double cx, double cy, double radius, int r, int g, int b, bool highlight,
                int count) {
    const double reciprocal = 1 / radius;
    BeginDraw(GL_TRIANGLE_FAN);
    SetColor(r, g, b);
    OverlayVertex(cx, cy);
    if (highlight)
        SetColor(DarkGrey, DarkGrey, DarkGrey);
    for (int i = 0; i <= count; i++) {
        const double a = 2 * i * Pi / count;
        OverlayVertex(cx + std::cos(a) / reciprocal, cy + std::sin(a) / reciprocal);
    }
    EndDraw();
}

// A flat ring between the radii r1 and r2, in one colour.
void DrawRing(double cx, double cy, double r1, double r2, int red, int green, int blue, int count) {
    const double reciprocal1 = 1 / r1, reciprocal2 = 1 / r2;
    BeginDraw(GL_QUAD_STRIP);
    SetColor(red, green, blue);
    for (int i = 0; i <= count; i++) {
        const double a = 2 * i * Pi / count;
        OverlayVertex(cx + std::cos(a) / reciprocal1, cy + std::sin(a) / reciprocal1);
        OverlayVertex(cx + std::cos(a) / reciprocal2, cy + std::sin(a) / reciprocal2);
    }
    EndDraw();
}

// A handle or a marker: red fading to a grey rim when selected, else grey.
void DrawFunctionCircle(Point p, bool selected) {
    if (selected)
        DrawCircle(p.x, p.y, HandleRadius, 255, 0, 0, true, 20);
    else
        DrawCircle(p.x, p.y, HandleRadius, DarkGrey, DarkGrey, DarkGrey, false, 20);
}

// The left panel: the point picker on a pictogram of the triangle and the
// segment, drawn around the handles.
void DrawMenu1() {
    for (int i = 0; i < 5; i++)
        DrawFunctionCircle(*Handles[i], Index == i);

    // The bar of the segment, 0.05 high, from the handle of Q to the handle
    // of R.
    const double barHalf = 0.025;
    BeginDraw(GL_QUADS);
    SetColor(DarkGrey, DarkGrey, DarkGrey);
    OverlayVertex(H5.x, H5.y + barHalf);
    OverlayVertex(H4.x, H4.y + barHalf);
    OverlayVertex(H4.x, H4.y - barHalf);
    OverlayVertex(H5.x, H5.y - barHalf);
    EndDraw();

    // The triangle: a lighter inner one, its corners 0.1 inside in x and
    // 0.05 in y, then the darker one behind it, whose corners are the
    // handles of A, B and C.
    BeginDraw(GL_TRIANGLES);
    SetColor(MidGrey, MidGrey, MidGrey);
    OverlayVertex(H1.x, H1.y - 0.1);
    OverlayVertex(H2.x + 0.1, H2.y + 0.05);
    OverlayVertex(H3.x - 0.1, H3.y + 0.05);
    SetColor(DarkGrey, DarkGrey, DarkGrey);
    OverlayVertex(H1.x, H1.y);
    OverlayVertex(H2.x, H2.y);
    OverlayVertex(H3.x, H3.y);
    EndDraw();

    DrawPanel(-1);
}

// The right panel: the markers of xangle (upper ring) and yangle (lower) on
// their rings, radii 0.6 to 1 around the ring centres.
void DrawMenu2() {
    DrawFunctionCircle(HR7, true);
    DrawFunctionCircle(HR6, true);
    DrawRing(H6x.x, H6x.y, 1, 0.6, DarkGrey, DarkGrey, DarkGrey, 50);
    DrawRing(H7x.x, H7x.y, 1, 0.6, DarkGrey, DarkGrey, DarkGrey, 50);
    DrawPanel(1);
}

// --- Demonstration --------------------------------------------------------------------
// One step per frame while DemoOn is set. Phase 0 restores the default scene;
// phases 1 to 6 move the segment by s per frame for N frames while one axis
// makes a full turn, its angle following a never-wrapped accumulator.

namespace {

struct DemoPhase {
    int frames;          // N: updates in the phase
    double Point::*axis; // coordinate of Q and R that moves
    double direction;    // +1 or -1 times s per frame
    bool turnsX;         // drives xangle (else yangle)
    double increment;    // degrees per frame added to the accumulator
};

constexpr double PhaseTurn = 0.10909090909090909; // 360 / 3300
constexpr DemoPhase Phases[7] = {
    {0, nullptr, 0, false, 0}, // phase 0 is handled apart
    {3300, &Point::y, 1, false, PhaseTurn},
    {3300, &Point::y, 1, true, PhaseTurn},
    {3300, &Point::y, -1, false, PhaseTurn},
    {3300, &Point::x, -1, true, PhaseTurn},
    {3300, &Point::x, 1, false, PhaseTurn},
    {3200, &Point::y, -1, true, 0.1125}, // 360 / 3200
};

void DemoReset() {
    A = DefaultA;
    B = DefaultB;
    C = DefaultC;
    Q = DefaultQ;
    R = DefaultR;
    xangle = 0;
    yangle = 0;
    fxangle = xangle;
    fyangle = yangle;
    RefreshSystem();
}

// Entry actions: phase 3 stands the segment upright through the apex, phase
// 6 lays it across the triangle 4 above the base. Both read the current
// vertices.
void DemoEnter(unsigned int step) {
    if (step == 3) {
        Q = A;
        R = A;
        Q.z += 6;
        R.z -= 6;
    } else if (step == 6) {
        Q = B;
        R = C;
        Q.y += 4;
        R.y += 4;
    }
}

} // namespace

bool DemoRunning() { return DemoOn != 0 && DemoStep < std::size(Phases); }

void StartDemo() {
    DemoOn = 1;
    DemoCount = 0;
    DemoStep = 0;
}

void StopDemo() {
    DemoOn = 0;
    DemoCount = 0;
    DemoStep = 0;
}

void Demo() {
    if (DemoStep == 0) {
        DemoReset();
        DemoStep = 1;
        return;
    }
    if (DemoStep >= std::size(Phases))
        return;

    const DemoPhase& phase = Phases[DemoStep];
    if (DemoCount >= 0 && DemoCount < phase.frames) {
        if (DemoCount == 0)
            DemoEnter(DemoStep);
        Q.*phase.axis += phase.direction * (0.005 / 3);
        R.*phase.axis += phase.direction * (0.005 / 3);
        int* angle = phase.turnsX ? &xangle : &yangle;
        double* accumulator = phase.turnsX ? &fxangle : &fyangle;
        *accumulator += phase.increment;
        ChangeAngle(angle, static_cast<int>(*accumulator - *angle));
        DemoCount++;
    }
    RefreshSystem();
    if (DemoCount >= phase.frames) {
        DemoStep++;
        DemoCount = 0;
    }
}

// --- Input --------------------------------------------------------------------------
// Callbacks run inside the buffer swap at the end of a frame (and the
// position callback once at registration), never in the middle of a frame.

namespace {

// A key that moves the selected point: the coordinate it changes and by how
// much, in scene units.
struct MoveKey {
    int key;             // version-2 code: the key's uppercase letter
    double Point::*axis; // coordinate of Links[Index] that changes
    double step;         // added to it at each press
};

constexpr MoveKey MoveKeys[6] = {
    {'Q', &Point::x, MoveStep}, {'A', &Point::x, -MoveStep}, // along x
    {'W', &Point::y, MoveStep}, {'S', &Point::y, -MoveStep}, // along y, up / down in the picture
    {'E', &Point::z, MoveStep}, {'D', &Point::z, -MoveStep}, // along z, towards you / away
};

} // namespace

void SetupControls() {
    SetupLinks();
    glfwSetKeyCallback(KeypressHandler);
    glfwSetMousePosCallback(MouseMoveHandler);
    glfwSetMouseButtonCallback(MouseClickHandler);
    glfwEnable(GLFW_KEY_REPEAT);
    glfwDisable(GLFW_MOUSE_CURSOR);
}

// Arrow keys turn the picture by TurnStep degrees, Q/A W/S E/D move the
// selected point by MoveStep along x, y, z, and B switches the demonstration.
void KeypressHandler(int key, int action) {
    if (action != GLFW_PRESS)
        return;
    switch (key) {
    case GLFW_KEY_UP:
        ChangeAngle(&xangle, -TurnStep);
        break;
    case GLFW_KEY_DOWN:
        ChangeAngle(&xangle, TurnStep);
        break;
    case GLFW_KEY_LEFT:
        ChangeAngle(&yangle, -TurnStep);
        break;
    case GLFW_KEY_RIGHT:
        ChangeAngle(&yangle, TurnStep);
        break;
    case 'B':
        if (DemoOn != 0)
            StopDemo();
        else if (LockedLinks == 0)
            StartDemo();
        break;
    default: {
        const MoveKey* move = std::find_if(std::begin(MoveKeys), std::end(MoveKeys),
                                           [key](const MoveKey& m) { return m.key == key; });
        if (move == std::end(MoveKeys) || (LockedLinks & (1u << Index)) != 0)
            return;
        Links[Index]->*move->axis += move->step;
    }
    }
    RefreshSystem();
}

// The drawn cursor follows the (virtual) pointer, held at the window's edges.
void MouseMoveHandler(int x, int y) {
    x = std::clamp(x, 0, WindowWidth);
    y = std::clamp(y, 0, WindowHeight);
    Cursor.x = -NormalizeXScreenCoordinate(x);
    Cursor.y = NormalizeYScreenCoordinate(y);
}

void MouseClickHandler(int button, int action) {
    int x, y;
    glfwGetMousePos(&x, &y);
    if (button != GLFW_MOUSE_BUTTON_LEFT || action != GLFW_PRESS)
        return;
    LeftMouseClick(x, y);
}

// Selects the point whose handle lies within HandleHitRadius of the click,
// if any and if it is not locked.
void LeftMouseClick(int x, int y) {
    for (int i = 0; i < 5; i++) {
        if (IsPointInCircle(PointFromWindow(x, y), *Handles[i], HandleHitRadius) &&
            (LockedLinks & (1u << i)) == 0) {
            Index = i;
            break;
        }
    }
    RefreshSystem();
}

// A window position in overlay units, x not yet mirrored (see below), z 0.
Point PointFromWindow(int x, int y) {
    return Point(NormalizeXScreenCoordinate(x), NormalizeYScreenCoordinate(y), 0);
}

// Whether probe, once its x is mirrored, lies strictly within radius of
// centre in x and y; the centre's z plays no part.
bool IsPointInCircle(Point probe, Point centre, double radius) {
    probe.x = -probe.x;
    probe.x = probe.x - centre.x;
    probe.y = probe.y - centre.y;
    return Norma(probe) < radius;
}

// Pixels to overlay units (PointerHalfSpan, s = 7.3): s - 2 s a / W for
// a <= W, 2 s a / W - s beyond. The result falls from left to right; its
// users mirror it.
double NormalizeXScreenCoordinate(int a) {
    double u = static_cast<double>(a) / WindowWidth - 1;
    if (u <= 0)
        u = -1 - u;
    return u * PointerHalfSpan * 2 + PointerHalfSpan;
}

// Pixels to overlay units: s at the top, -s at the bottom (s = 7.3).
double NormalizeYScreenCoordinate(int a) {
    double u = static_cast<double>(a) / WindowHeight - 1;
    if (u > 0)
        u = -1 - u;
    return u * (-PointerHalfSpan) * 2 - PointerHalfSpan;
}

// --- End of frame -----------------------------------------------------------------

// Shows the frame; the swap polls the events first, so the input callbacks
// run here. The loop goes on while Escape is up and the window is open.
void FinishDraw() {
    glfwSwapBuffers();
    Running = glfwGetKey(GLFW_KEY_ESC) == 0 && glfwGetWindowParam(GLFW_OPENED) != 0;
}
