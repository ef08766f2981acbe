// fuzz_resume.cpp: libFuzzer's target for the reader of the state a
// platform keeps (ReadResume, src/resume_text.h): any text, over a state
// that no text gives. A state that reads is within every limit; a text
// that does not leaves the state as it was: never half a state.
#include "fuzz_readers.h"
#include "resume_text.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    resumetext::State before;
    before.done = 1u << 31;
    before.right = -1;
    before.asked = -1;
    before.scene = DefaultScene();
    before.scene.selected = 'C';
    resumetext::State state = before;
    const resumetext::Fault fault = resumetext::ReadResume(text, DefaultScene(), &state);
    if (fault == resumetext::Fault::None) {
        Promise(text.size() <= resumetext::Limit, "a state longer than the limit read");
        Promise(state.done < (1u << resumetext::TaskCount), "a task done that there is not");
        Promise(state.right >= 0 && state.right <= state.asked &&
                    state.asked <= resumetext::CountLimit,
                "counts beyond their limits");
        Promise(SceneWithinLimits(state.scene), "a state's scene beyond its limits");
    } else {
        Promise(static_cast<int>(fault) >= 1 && static_cast<int>(fault) <= 5,
                "a fault the page does not know");
        Promise(state.done == before.done && state.right == before.right &&
                    state.asked == before.asked && SameScene(state.scene, before.scene),
                "a text that does not read changed the state");
    }
    return 0;
}
