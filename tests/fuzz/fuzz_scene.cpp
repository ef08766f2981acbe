// fuzz_scene.cpp: libFuzzer's target for the scene link's reader
// (ReadScene, src/scene_text.h): any text, over a scene that no link gives.
// A text that reads gives a scene within every limit; one that does not
// names a fault and a part of the text, and leaves the scene as it was.
#include "fuzz_readers.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    scenetext::Scene before = DefaultScene();
    before.turnX = scenetext::TurnLimit;
    before.selected = 'R';
    scenetext::Scene scene = before;
    const scenetext::Reading reading = scenetext::ReadScene(text, DefaultScene(), &scene);
    if (reading.fault == scenetext::Fault::None) {
        Promise(reading.part.empty(), "a text that reads names a part");
        Promise(SceneWithinLimits(scene), "a scene read beyond its limits");
        scenetext::Scene again = before;
        scenetext::ReadScene(text, DefaultScene(), &again);
        Promise(SameScene(scene, again), "the same text read twice gives two scenes");
    } else {
        Promise(SameScene(scene, before), "a text that does not read changed the scene");
        Promise(static_cast<int>(reading.fault) >= 1 && static_cast<int>(reading.fault) <= 7,
                "a fault the page does not know");
        Promise(!reading.part.empty() && text.find(reading.part) != std::string::npos,
                "the part named is not the text's");
    }
    return 0;
}
