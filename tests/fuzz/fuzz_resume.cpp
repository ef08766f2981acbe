// fuzz_resume.cpp: libFuzzer's target for the reader of the state a
// platform keeps (ReadResume, src/resume_text.h): any text, over a state
// that no text gives, for a worksheet whose count of tasks the text's
// length chooses (0 to TaskLimit + 1, those beyond the limits too); a
// worksheet of five is the page's own, whose tasks have names, so that
// states of the first form read too. A state that reads is of that
// worksheet and within every limit; a text
// that does not leaves the state as it was: never half a state.
#include "fuzz_readers.h"
#include "resume_text.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    resumetext::Sheet sheet;
    sheet.checksum = "k3x9q0";
    sheet.count = static_cast<int>(size % (resumetext::TaskLimit + 2));
    if (sheet.count == 5)
        sheet.names = {"vertex", "plane", "along", "miss", "ends"};
    resumetext::State before;
    before.done = 1u << 31;
    before.right = -1;
    before.asked = -1;
    before.scene = DefaultScene();
    before.scene.selected = 'C';
    resumetext::State state = before;
    const resumetext::Fault fault = resumetext::ReadResume(text, DefaultScene(), sheet, &state);
    if (fault == resumetext::Fault::None) {
        Promise(text.size() <= resumetext::Limit, "a state longer than the limit read");
        Promise(sheet.count >= 1 && sheet.count <= resumetext::TaskLimit,
                "a state of a worksheet beyond the limits read");
        Promise(text.compare(0, 17, "v=2;sheet=k3x9q0;") == 0 ||
                    (!sheet.names.empty() && text.compare(0, 4, "v=1;") == 0),
                "another worksheet's state read");
        Promise(state.done < (1u << sheet.count), "a task done that there is not");
        Promise(state.right >= 0 && state.right <= state.asked &&
                    state.asked <= resumetext::CountLimit,
                "counts beyond their limits");
        Promise(SceneWithinLimits(state.scene), "a state's scene beyond its limits");
    } else {
        Promise(static_cast<int>(fault) >= 1 && static_cast<int>(fault) <= 6,
                "a fault the page does not know");
        Promise(state.done == before.done && state.right == before.right &&
                    state.asked == before.asked && SameScene(state.scene, before.scene),
                "a text that does not read changed the state");
    }
    return 0;
}
