// fuzz_readers.h: what the fuzz targets of the readers of outside text
// share: the program's default scene (from tests/unit/default_scene.h), and
// a check that stops the run with a message where a reader broke one of its
// promises.
#ifndef KOLVANTA_FUZZ_READERS_H
#define KOLVANTA_FUZZ_READERS_H

#include "../unit/default_scene.h"
#include "scene_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// A broken promise: said, and the run stopped, so libFuzzer keeps the input.
inline void Promise(bool kept, const char* what) {
    if (kept)
        return;
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

// Bit for bit, so that -0 and 0 differ.
inline bool SameScene(const scenetext::Scene& a, const scenetext::Scene& b) {
    return std::memcmp(a.points, b.points, sizeof a.points) == 0 && a.turnX == b.turnX &&
           a.turnY == b.turnY && a.selected == b.selected;
}

// What every scene a reader gives holds: points within reach, turns within
// their limit, a point selected that there is.
inline bool SceneWithinLimits(const scenetext::Scene& s) {
    for (const Point& p : s.points)
        for (double v : {p.x, p.y, p.z})
            if (!(std::fabs(v) <= scenetext::Reach))
                return false;
    return s.turnX >= 0 && s.turnX <= scenetext::TurnLimit && s.turnY >= 0 &&
           s.turnY <= scenetext::TurnLimit && s.selected != 0 &&
           std::strchr(scenetext::PointNames, s.selected) != nullptr;
}

#endif
