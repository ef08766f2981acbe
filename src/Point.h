// Point.h: the one value type of the scene.
//
// A Point is three doubles, used for positions and vectors alike: the
// triangle's vertices, the segment's ends, intersection points, the plane
// normal, the panel handles and the rotation markers. It has no arithmetic
// operators on purpose; all vector arithmetic goes through the free functions
// of seminarski.h (ZbirVektora, MnozenjeSkalarom, ...), so every rounding step
// is visible at the call.
#ifndef KOLVANTA_POINT_H
#define KOLVANTA_POINT_H

class Point {
  public:
    double x; // scene or overlay units, to the right
    double y; // upward
    double z; // toward the viewer

    Point() : x(0), y(0), z(0) {}
    Point(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    Point(const Point& p) : x(p.x), y(p.y), z(p.z) {}
    Point& operator=(const Point& p) {
        if (this != &p) {
            x = p.x;
            y = p.y;
            z = p.z;
        }
        return *this;
    }
    ~Point() {}
};

#endif
