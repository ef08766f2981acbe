// scenes.h: the scenes of the differential test, made on a grid of decimals.
//
// A scene holds integer coordinates n (the point n / den, den 10 for the
// keys' tenths, 600 for the demonstration's steps, 100 to 1000000 for typed
// decimals) of A, B, C, Q and R. The same seed gives the same scenes on every platform: the
// differential test checks them against CGAL's exact kernel, and
// tests/answers/scenes.cpp writes them out for the browser and Windows
// builds' answers.
//
// Random scenes would almost never be hard ones, so the generator builds them:
// each triangle is A, A + m u, A + m v for integer vectors u, v, and the points
// A + i u + j v lie exactly in its plane - at its vertices, on its edges,
// inside it, or on an edge's line beyond it. Segments are made of such points
// and of steps w off the plane: segments in the plane, ends on the plane,
// segments through a chosen point of the plane, parallel to it, crossing it,
// and plain random ones; w is sometimes the step that grazes the plane as
// closely as the grid allows. Triangles lie in a coordinate plane, stand
// upright (their plane contains the z direction), are tilted, large, thin or
// slivers. Two families aim at what rounding makes hardest: long segments
// that cross the plane at a glancing angle exactly through a vertex or a
// point of an edge, and segments in the plane of a sliver that pass its sharp
// vertex at the least distance the grid allows.
#ifndef KOLVANTA_TESTS_DIFFERENTIAL_SCENES_H
#define KOLVANTA_TESTS_DIFFERENTIAL_SCENES_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <utility>

// A point of the grid, in tenths.
using Grid = std::array<long long, 3>;

inline Grid Add(Grid a, Grid b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline Grid Scale(long long k, Grid a) { return {k * a[0], k * a[1], k * a[2]}; }
// Products are formed in 128 bits: within +-1000 in millionths a coordinate
// takes 31 bits, a component of a cross product of two differences 63.
inline Grid Cross(Grid a, Grid b) {
    auto minor = [](long long p, long long q, long long r, long long s) {
        return static_cast<long long>(static_cast<__int128>(p) * q - static_cast<__int128>(r) * s);
    };
    return {minor(a[1], b[2], a[2], b[1]), minor(a[2], b[0], a[0], b[2]),
            minor(a[0], b[1], a[1], b[0])};
}
inline __int128 Dot(Grid a, Grid b) {
    return static_cast<__int128>(a[0]) * b[0] + static_cast<__int128>(a[1]) * b[1] +
           static_cast<__int128>(a[2]) * b[2];
}
inline bool IsZero(Grid a) { return a[0] == 0 && a[1] == 0 && a[2] == 0; }

struct GridScene {
    Grid a, b, c, q, r; // each coordinate n is the point n / den
    long long den;
    std::string kind; // how it was made: triangle / segment
};

// Greatest common divisor g = a x + b y, with g >= 0.
inline long long Gcd(long long a, long long b, long long* x, long long* y) {
    if (b == 0) {
        *x = a >= 0 ? 1 : -1;
        *y = 0;
        return a >= 0 ? a : -a;
    }
    long long x1, y1;
    const long long g = Gcd(b, a % b, &x1, &y1);
    *x = y1;
    *y = x1 - (a / b) * y1;
    return g;
}

// Lattice coordinates (i, j): the point A + i u + j v of a triangle's plane.
using Flat = std::pair<long long, long long>;

// Scenes with every coordinate in [-limit, limit] tenths.
class SceneMaker {
  public:
    SceneMaker(long long den, long long limit, std::uint64_t seed)
        : den_(den), limit_(limit), rng_(seed) {}

    GridScene Next() {
        for (;;) {
            GridScene s;
            const long long pick = Uniform(0, 99);
            if (pick < 15 ? Skim(&s) : (pick < 30 ? CornerCut(&s) : Make(&s)))
                return s;
        }
    }

  private:
    long long den_; // the grid's steps per unit
    long long limit_;
    std::mt19937_64 rng_;

    long long Uniform(long long lo, long long hi) {
        return lo + static_cast<long long>(rng_() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    bool Chance(int percent) { return Uniform(0, 99) < percent; }
    long long Sign() { return Chance(50) ? 1 : -1; }
    Grid Vector(long long size) {
        return {Uniform(-size, size), Uniform(-size, size), Uniform(-size, size)};
    }

    // A size for the vectors of a scene, from a step of the grid to the box.
    long long Size() {
        static const long long fractions[] = {0, 0, 1000, 200, 50, 10, 4, 2};
        const long long f = fractions[Uniform(0, 7)];
        return f == 0 ? Uniform(1, 3) : std::max(1LL, limit_ / f);
    }

    // A point of the plane of the triangle (0, 0), (m, 0), (0, m) in lattice
    // coordinates: a vertex, on an edge, on an edge's line, inside, or near.
    Flat PlanePoint(long long m) {
        const long long t = Uniform(0, m);
        const long long beyond = Uniform(-2 * m, 3 * m);
        switch (Uniform(0, 5)) {
        case 0: {
            const int v = static_cast<int>(Uniform(0, 2));
            return v == 0 ? Flat(0, 0) : (v == 1 ? Flat(m, 0) : Flat(0, m));
        }
        case 1: {
            const int e = static_cast<int>(Uniform(0, 2));
            return e == 0 ? Flat(t, 0) : (e == 1 ? Flat(0, t) : Flat(t, m - t));
        }
        case 2: {
            const int e = static_cast<int>(Uniform(0, 2));
            return e == 0 ? Flat(beyond, 0) : (e == 1 ? Flat(0, beyond) : Flat(beyond, m - beyond));
        }
        case 3:
            if (m >= 3) {
                const long long i = Uniform(1, m - 2);
                return {i, Uniform(1, m - 1 - i)};
            }
            [[fallthrough]];
        default:
            return {Uniform(-2 * m, 3 * m), Uniform(-2 * m, 3 * m)};
        }
    }

    // A step d off the plane with normal n that is as nearly parallel to the
    // plane as the grid allows (d . n is the gcd of n's components), shortened
    // by the plane vectors u and v. False when n is too large to solve for.
    bool Grazing(Grid n, Grid u, Grid v, Grid* d) {
        long long x1, y1, x2, y2;
        const long long g1 = Gcd(n[0], n[1], &x1, &y1);
        Gcd(g1, n[2], &x2, &y2);
        __int128 w[3] = {static_cast<__int128>(x1) * x2, static_cast<__int128>(y1) * x2, y2};
        const long double uu = Dot(u, u), uv = Dot(u, v), vv = Dot(v, v);
        const long double det = uu * vv - uv * uv;
        for (int round = 0; round < 4; round++) {
            long double wu = 0, wv = 0;
            for (int k = 0; k < 3; k++) {
                wu += static_cast<long double>(w[k]) * u[k];
                wv += static_cast<long double>(w[k]) * v[k];
            }
            const long long i = std::llround((wu * vv - wv * uv) / det);
            const long long j = std::llround((wv * uu - wu * uv) / det);
            for (int k = 0; k < 3; k++)
                w[k] -= static_cast<__int128>(i) * u[k] + static_cast<__int128>(j) * v[k];
        }
        for (int k = 0; k < 3; k++) {
            if (w[k] > 4 * limit_ || w[k] < -4 * limit_)
                return false;
            (*d)[k] = static_cast<long long>(w[k]);
        }
        const Grid first = *d;
        for (long long i = -2; i <= 2; i++)
            for (long long j = -2; j <= 2; j++) {
                const Grid e = Add(first, Add(Scale(i, u), Scale(j, v)));
                if (Dot(e, e) < Dot(*d, *d))
                    *d = e;
            }
        return !IsZero(*d) && Dot(*d, n) != 0;
    }

    // True when every coordinate of the points is inside the box.
    bool InBox(std::initializer_list<Grid> points) const {
        for (const Grid& p : points)
            for (long long x : p)
                if (x < -limit_ || x > limit_)
                    return false;
        return true;
    }

    // A triangle with its vertices anywhere in the box and a long segment
    // that passes through a vertex or a point of an edge while staying as
    // close to the plane as the grid allows. The segment crosses the plane
    // exactly on the boundary, at a glancing angle.
    bool Skim(GridScene* s) {
        const Grid a = Vector(limit_), b = Vector(limit_), c = Vector(limit_);
        const Grid ab = Add(b, Scale(-1, a)), ac = Add(c, Scale(-1, a));
        const Grid normal = Cross(ab, ac);
        Grid d;
        if (IsZero(normal) || !Grazing(normal, ab, ac, &d))
            return false;
        // The point: a vertex, or a grid point of an edge.
        const Grid* ends[3][2] = {{&a, &b}, {&b, &c}, {&c, &a}};
        const int e = static_cast<int>(Uniform(0, 2));
        const Grid from = *ends[e][0], edge = Add(*ends[e][1], Scale(-1, from));
        long long x, y;
        const long long g = Gcd(Gcd(edge[0], edge[1], &x, &y), edge[2], &x, &y);
        const long long k = Chance(40) ? 0 : Uniform(0, g);
        const Grid p = Add(from, {edge[0] / g * k, edge[1] / g * k, edge[2] / g * k});
        // Ends p + t + d and p - t - d, t in the plane (possibly 0).
        Grid t{0, 0, 0};
        if (Chance(70)) {
            const long long i = Uniform(-3, 3), j = Uniform(-3, 3);
            long long gb, gc;
            gb = Gcd(Gcd(ab[0], ab[1], &x, &y), ab[2], &x, &y);
            gc = Gcd(Gcd(ac[0], ac[1], &x, &y), ac[2], &x, &y);
            t = Add({ab[0] / gb * i, ab[1] / gb * i, ab[2] / gb * i},
                    {ac[0] / gc * j, ac[1] / gc * j, ac[2] / gc * j});
            if (Chance(30)) // R next to the opposite vertex, Q beyond the edge
                t = Add(p, Scale(-1, *ends[(e + 2) % 3][0]));
        }
        const Grid q = Add(p, Add(t, d)), r = Add(p, Scale(-1, Add(t, d)));
        if (!InBox({q, r}))
            return false;
        *s = GridScene{a, b, c, q, r, den_, "hard/skim"};
        return true;
    }

    // A sliver in a plane spanned by two short vectors, and a segment in that
    // plane that passes one of its vertices at the least distance the grid
    // allows, or through it: near the sharp vertex the piece it cuts off, or
    // the gap by which it misses, is far shorter than any grid distance.
    bool CornerCut(GridScene* s) {
        Grid u = Vector(1), v = Vector(1);
        if (Chance(40))
            u[2] = v[2] = 0;
        if (IsZero(Cross(u, v)))
            return false;
        const long long reach = limit_;
        long long x, y;
        const long long p = Uniform(1, reach), q = Uniform(-reach, reach);
        if (Gcd(p, q, &x, &y) != 1)
            return false;
        const long long k = Uniform(-reach, reach) / (p + std::abs(q));
        const Flat fb(p, q), fc(-x * Sign() + k * p, y + k * q);
        auto at = [&](Flat f) { return Add(Scale(f.first, u), Scale(f.second, v)); };
        const Flat corners[3] = {Flat(0, 0), fb, fc};
        const Flat vertex = corners[Uniform(0, 2)];
        const long long ex = Uniform(-reach, reach), ey = Uniform(-reach, reach);
        if (Gcd(ex, ey, &x, &y) != 1)
            return false;
        const long long off = Chance(20) ? 0 : Sign(); // (-y, x) is one step off the line
        const long long s0 = Uniform(-2, 0), s1 = s0 + Uniform(1, 2);
        const Flat f(vertex.first - y * off, vertex.second + x * off);
        const Grid a = Vector(limit_);
        const Grid b = Add(a, at(fb)), c = Add(a, at(fc));
        const Grid qq = Add(a, at({f.first + s0 * ex, f.second + s0 * ey}));
        const Grid rr = Add(a, at({f.first + s1 * ex, f.second + s1 * ey}));
        if (!InBox({b, c, qq, rr}))
            return false;
        *s =
            GridScene{a, b, c, qq, rr, den_, off == 0 ? "hard/corner-through" : "hard/corner-near"};
        return true;
    }

    bool Make(GridScene* s) {
        // The triangle: A, A + b, A + c, all in the plane A + i u + j v.
        long long m = Uniform(1, 6);
        Flat fb(m, 0), fc(0, m);
        Grid u, v;
        const long long size = Size();
        std::string kind;
        switch (Uniform(0, 6)) {
        case 0: { // in a coordinate plane
            const int axis = static_cast<int>(Uniform(0, 2));
            u = Vector(size);
            v = Vector(size);
            u[axis] = v[axis] = 0;
            kind = "flat";
            break;
        }
        case 1: // upright: the plane contains the z direction
            u = {0, 0, Uniform(1, size)};
            v = Vector(size);
            kind = "upright";
            break;
        case 2:
            u = Vector(size);
            v = Vector(size);
            kind = "tilted";
            break;
        case 3: // vertices anywhere in the box
            m = 2;
            fb = {2, 0};
            fc = {0, 2};
            u = Vector(limit_ / 2);
            v = Vector(limit_ / 2);
            kind = "large";
            break;
        case 4: // thin: v close to a multiple of u
            u = Vector(size);
            v = Add(Scale(Uniform(-3, 3), u), Vector(Uniform(1, 2)));
            kind = "thin";
            break;
        default: { // a sliver: b and c as nearly parallel as the lattice allows
            const long long step = Uniform(1, 2);
            u = Vector(step);
            v = Vector(step);
            if (Chance(30))
                u[2] = v[2] = 0;
            const long long reach = std::max(2LL, limit_ / (step + 1));
            const long long p = Uniform(1, reach), q = Uniform(-reach, reach);
            long long x, y;
            if (Gcd(p, q, &x, &y) != 1)
                return false;
            // p y - q (-x) = 1: (-x, y) is one lattice step off the line of b.
            const long long k = Uniform(-reach, reach) / std::max(1LL, std::abs(p) + std::abs(q));
            fb = {p, q};
            fc = {-x * Sign() + k * p, y + k * q};
            if (fc.first * fb.second == fc.second * fb.first)
                return false;
            m = 0;
            kind = "sliver";
            break;
        }
        }
        // Now and then a degenerate one, which the oracle refuses.
        if (Chance(4)) {
            v = Chance(50) ? Scale(Uniform(-2, 2), u) : Grid{0, 0, 0};
            kind += "-degenerate";
        }
        const Grid normal = Cross(u, v);
        auto at = [&](Flat f) { return Add(Scale(f.first, u), Scale(f.second, v)); };
        const Grid b = at(fb), c = at(fc);
        // A point of the plane for the segment's ends.
        auto point = [&]() -> Grid {
            if (m > 0)
                return at(PlanePoint(m));
            const Flat corners[3] = {Flat(0, 0), fb, fc};
            const Flat f = corners[Uniform(0, 2)];
            return at({f.first + Uniform(-1, 1), f.second + Uniform(-1, 1)});
        };

        // A step off the plane (when there is a plane): a random one, or one
        // that grazes the plane.
        Grid w = Vector(std::max(1LL, Size()));
        if (!IsZero(normal) && Chance(30)) {
            if (!Grazing(normal, u, v, &w))
                return false;
            kind += "/grazing";
        }
        if (!IsZero(normal) && Dot(w, normal) == 0)
            return false;
        const long long k1 = Uniform(1, 3) * Sign();
        const long long k2 = Uniform(1, 3);

        Grid q, r;
        bool absolute = false; // q and r are box points, not offsets from A
        switch (Uniform(0, 10)) {
        case 0:
        case 1:
            q = point();
            r = point();
            kind += "/in-plane";
            break;
        case 2:
            q = point();
            r = Add(point(), Scale(k1, w));
            if (Chance(50))
                std::swap(q, r);
            kind += "/end-on-plane";
            break;
        case 3: { // the line through a point of the plane
            const Grid p = point();
            const bool grazing = kind.find("grazing") != std::string::npos;
            const Grid d = grazing || m == 0 ? w : Add(w, at({Uniform(-m, m), Uniform(-m, m)}));
            q = Add(p, Scale(std::abs(k1), d));
            r = Add(p, Scale(-k2, d));
            kind += "/through-point";
            break;
        }
        case 4:
            q = Add(point(), Scale(k1, w));
            r = Add(point(), Scale(-k1 * k2, w));
            kind += "/crossing";
            break;
        case 5:
            q = Add(point(), Scale(k1, w));
            r = Add(point(), Scale(k1, w));
            kind += "/parallel";
            break;
        case 6:
            q = Add(point(), Scale(k1, w));
            r = Add(point(), Scale(k1 * k2, w));
            kind += "/same-side";
            break;
        case 7:
        case 8: { // in the plane, passing a vertex at the least distance the
                  // lattice allows, or through it
            const Flat corners[3] = {Flat(0, 0), fb, fc};
            const Flat vertex = corners[Uniform(0, 2)];
            const long long reach = m > 0 ? 3 * m : std::max(2LL, limit_ / 2);
            const long long ex = Uniform(-reach, reach), ey = Uniform(-reach, reach);
            long long x, y;
            if (Gcd(ex, ey, &x, &y) != 1)
                return false;
            // ex x + ey y = 1, so (-y, x) is one lattice step off the line.
            const long long off = Uniform(-1, 1);
            Flat f(vertex.first - y * off, vertex.second + x * off);
            const long long back = (f.first - vertex.first) * ex + (f.second - vertex.second) * ey;
            const long long shift = back / (ex * ex + ey * ey) + Uniform(-2, 0);
            const long long len = Uniform(1, 2);
            q = at({f.first - shift * ex, f.second - shift * ey});
            r = at({f.first + (len - shift) * ex, f.second + (len - shift) * ey});
            kind += off == 0 ? "/corner-through" : "/corner-near";
            break;
        }
        case 9: { // through a vertex or a point of an edge, close to the plane
            const Flat corners[3] = {Flat(0, 0), fb, fc};
            Flat f = corners[Uniform(0, 2)];
            if (m > 0 && Chance(50))
                f = PlanePoint(m);
            const long long reach = m > 0 ? 1 : std::max(2LL, limit_ / 4);
            const Grid t = at({Uniform(-reach, reach), Uniform(-reach, reach)});
            const Grid d = Add(t, w);
            q = Add(at(f), d);
            r = Add(at(f), Scale(-1, d));
            kind += "/skim";
            break;
        }
        default:
            q = Vector(limit_);
            r = Vector(limit_);
            absolute = true;
            kind += "/random";
            break;
        }
        if (Chance(3)) {
            r = q;
            kind += "/zero-length";
        }

        // Place A so that everything fits in the box.
        Grid lo{0, 0, 0}, hi{0, 0, 0};
        for (const Grid& p : {b, c, absolute ? b : q, absolute ? b : r}) {
            for (int k = 0; k < 3; k++) {
                lo[k] = std::min(lo[k], p[k]);
                hi[k] = std::max(hi[k], p[k]);
            }
        }
        Grid a;
        for (int k = 0; k < 3; k++) {
            if (hi[k] - lo[k] > 2 * limit_)
                return false;
            a[k] = Uniform(-limit_ - lo[k], limit_ - hi[k]);
        }
        s->a = a;
        s->b = Add(a, b);
        s->c = Add(a, c);
        s->q = absolute ? q : Add(a, q);
        s->r = absolute ? r : Add(a, r);
        for (const Grid& p : {s->q, s->r})
            for (long long x : p)
                if (x < -limit_ || x > limit_)
                    return false;
        // The vertices in any order.
        Grid* vertices[3] = {&s->a, &s->b, &s->c};
        const int first = static_cast<int>(Uniform(0, 2));
        std::swap(*vertices[0], *vertices[first]);
        if (Chance(50))
            std::swap(*vertices[1], *vertices[2]);
        s->den = den_;
        s->kind = kind;
        return true;
    }
};

// The differential test's runs of scenes: the grids a person reaches (the
// keys' tenths, the demonstration's 1/600, and decimals typed or in a link
// down to millionths), each within +-1000, the reach of a link; the tenths
// also within +-20, where the keys usually leave the points.
struct SceneRun {
    const char* name;   // for the test's name: letters and digits
    long long den;      // steps per unit: a coordinate n is the point n / den
    long long limit;    // coordinates within +-limit steps
    long scenes;        // how many
    std::uint64_t seed; // of SceneMaker's generator
};
constexpr SceneRun SceneRuns[] = {
    {"Tenths20", 10, 200, 100000, 20240611},
    {"Tenths", 10, 10000, 40000, 20240612},
    {"Sixhundredths", 600, 600000, 20000, 20261216},
    {"Hundredths", 100, 100000, 20000, 20261217},
    {"Thousandths", 1000, 1000000, 20000, 20261218},
    {"Step1e4", 10000, 10000000, 20000, 20261219},
    {"Step1e5", 100000, 100000000, 20000, 20261220},
    {"Step1e6", 1000000, 1000000000, 20000, 20261221},
};

#endif
