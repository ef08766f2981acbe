// fuzz_task.cpp: libFuzzer's target for the readers of a teacher's task and
// worksheet (ReadTask, ReadSheet, src/task_text.h): any text, as a task and
// as a worksheet. A task that reads is within every limit; a text that does
// not leaves the task as it was; a worksheet that reads holds at most
// SheetLimit tasks, each within its limits; one that does not is left as it
// was: never half a task or a worksheet.
#include "fuzz_readers.h"
#include "task_text.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// What every task a reader gives holds.
bool TaskWithinLimits(const tasktext::Task& t) {
    return t.goal >= 0 && t.goal < tasktext::GoalCount && t.move <= tasktext::AllPoints &&
           (t.goal != tasktext::FindGoal || t.move == 0) &&
           t.say.size() <= 4 * tasktext::SayLimit && t.say.find('\0') == std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    tasktext::Task before;
    before.goal = -1;
    before.move = 1u << 31;
    before.say = "before";
    tasktext::Task task = before;
    const tasktext::Reading reading = tasktext::ReadTask(text, &task);
    if (reading.fault == tasktext::Fault::None) {
        Promise(TaskWithinLimits(task), "a task beyond its limits");
    } else {
        Promise(static_cast<int>(reading.fault) >= 1 &&
                    static_cast<int>(reading.fault) < tasktext::FaultCount,
                "a fault the page does not know");
        Promise(task.goal == before.goal && task.move == before.move && task.say == before.say,
                "a text that does not read changed the task");
    }

    tasktext::Sheet sheet;
    sheet.checksum = "before";
    const tasktext::SheetReading read = tasktext::ReadSheet(text, DefaultScene(), &sheet);
    if (read.fault == tasktext::Fault::None) {
        Promise(sheet.tasks.size() <= tasktext::SheetLimit, "a worksheet of too many tasks");
        for (const tasktext::SheetTask& t : sheet.tasks)
            Promise(TaskWithinLimits(t.task) && SceneWithinLimits(t.scene),
                    "a worksheet's task beyond its limits");
        Promise((read.task == 0) == (read.taskFault == tasktext::Fault::None),
                "a task left out without its fault");
    } else {
        Promise(sheet.checksum == "before" && sheet.tasks.empty(),
                "a worksheet that does not read changed the worksheet");
    }
    return 0;
}
