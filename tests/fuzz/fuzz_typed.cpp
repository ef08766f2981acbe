// fuzz_typed.cpp: libFuzzer's target for a typed coordinate, which the page
// hands to the scene reader as its point's part (web/page/typed.js): the
// point's other two numbers as they stand, and the typed text in place of
// one. The first two bytes choose the point and the axis; the rest is the
// typed text (one with "&" the page refuses itself). Where it reads, only
// that coordinate changes, and it lies within reach; where it does not,
// the fault is a point's and the scene stays as it was.
#include "fuzz_readers.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const int point = data[0] % scenetext::PointCount, axis = data[1] % 3;
    const std::string typed(reinterpret_cast<const char*>(data) + 2, size - 2);
    if (typed.find('&') != std::string::npos)
        return 0;
    const scenetext::Scene before = DefaultScene();
    const Point& p = before.points[point];
    std::string xyz[3] = {std::to_string(static_cast<int>(p.x)),
                          std::to_string(static_cast<int>(p.y)),
                          std::to_string(static_cast<int>(p.z))};
    xyz[axis] = typed;
    const std::string text =
        std::string(1, scenetext::PointNames[point]) + "=" + xyz[0] + "," + xyz[1] + "," + xyz[2];
    scenetext::Scene scene = before;
    const scenetext::Reading reading = scenetext::ReadScene(text, before, &scene);
    if (reading.fault == scenetext::Fault::None) {
        Promise(SceneWithinLimits(scene), "a typed value read beyond reach");
        scenetext::Scene expected = before;
        Point& q = expected.points[point];
        const Point& r = scene.points[point];
        (axis == 0 ? q.x : axis == 1 ? q.y : q.z) = (axis == 0 ? r.x : axis == 1 ? r.y : r.z);
        Promise(SameScene(scene, expected), "a typed value changed another coordinate");
    } else {
        Promise(reading.fault == scenetext::Fault::NotAPoint ||
                    reading.fault == scenetext::Fault::OutOfReach,
                "a typed value refused with a fault that is not a point's");
        Promise(SameScene(scene, before), "a refused typed value changed the scene");
        Promise(reading.part == text, "the part named is not the point's");
    }
    return 0;
}
