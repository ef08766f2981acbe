// The checks on points that several unit tests share: a point compared
// exactly, coordinate by coordinate (ExpectPoint), and the display copies
// and the markers that a refresh writes, spoiled with a point that no
// refresh writes, so that a test sees whether a handler refreshed them
// (SpoilOutputs, OutputsStillSpoiled).
#ifndef KOLVANTA_TESTS_POINT_CHECKS_H
#define KOLVANTA_TESTS_POINT_CHECKS_H

#include "seminarski.h"

#include <gtest/gtest.h>

#include <string>

// Each coordinate of p is exactly (x, y, z); `name` says which point.
inline void ExpectPoint(const Point& p, double x, double y, double z,
                        const std::string& name = "") {
    EXPECT_EQ(p.x, x) << name;
    EXPECT_EQ(p.y, y) << name;
    EXPECT_EQ(p.z, z) << name;
}

inline void ExpectPoint(const Point& p, const Point& expected, const std::string& name = "") {
    ExpectPoint(p, expected.x, expected.y, expected.z, name);
}

// The display copies and the markers, all that RefreshSystem writes.
constexpr int OutputCount = 7;
inline Point* const* Outputs() {
    static Point* const outputs[OutputCount] = {&AR, &BR, &CR, &QR, &RR, &HR6, &HR7};
    return outputs;
}

inline const Point SpoiledPoint(99, 99, 99);

inline void SpoilOutputs() {
    for (int i = 0; i < OutputCount; i++)
        *Outputs()[i] = SpoiledPoint;
}

inline bool OutputsStillSpoiled() {
    for (int i = 0; i < OutputCount; i++) {
        const Point& p = *Outputs()[i];
        if (p.x != SpoiledPoint.x || p.y != SpoiledPoint.y || p.z != SpoiledPoint.z)
            return false;
    }
    return true;
}

#endif
