// default_scene.h: the program's default scene, as the page hands it to the
// readers of outside text (scene_text.h, resume_text.h, task_text.h): the
// one place the tests write it. The unit tests and the fuzz targets
// (tests/fuzz/fuzz_readers.h) take it from here.
#ifndef KOLVANTA_DEFAULT_SCENE_H
#define KOLVANTA_DEFAULT_SCENE_H

#include "scene_text.h"

inline scenetext::Scene DefaultScene() {
    scenetext::Scene s;
    s.points[scenetext::NameA] = Point(0, 5, 0);
    s.points[scenetext::NameB] = Point(-5, -5, 0);
    s.points[scenetext::NameC] = Point(5, -5, 0);
    s.points[scenetext::NameQ] = Point(5, -6, 0);
    s.points[scenetext::NameR] = Point(-5, -6, 0);
    return s;
}

#endif
