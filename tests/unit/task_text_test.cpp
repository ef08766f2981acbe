// The reading of a teacher's task and worksheet, as the page's links carry
// them (src/task_text.h): tables of texts that read, with the task they
// give, and of texts that do not, with the fault and the part named and the
// task left alone; a worksheet written today, checksum and all, read as it
// was written; worksheets whose version, checksum or form do not read, and
// a worksheet's bad task left out and named.
#include "task_text.h"

#include "default_scene.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tasktext::Fault;
using tasktext::ReadSheet;
using tasktext::ReadTask;
using tasktext::Task;

int Goal(const char* name) {
    for (int i = 0; i < tasktext::GoalCount; i++)
        if (std::string(name) == tasktext::GoalNames[i])
            return i;
    return -1;
}

// A task that no text below gives, to see that a failed reading leaves it.
Task Untouched() {
    Task t;
    t.goal = Goal("short");
    t.move = 0x12;
    t.say = "before";
    return t;
}

const unsigned A = 1, B = 2, C = 4, Q = 8, R = 16;

TEST(TaskText, TasksThatRead) {
    const struct {
        std::string text;
        const char* goal;
        unsigned move;
        std::string say;
    } cases[] = {
        {"goal=vertex-A&move=QR&say=Provuci%20du%C5%BE%20kroz%20teme%20A", "vertex-A", Q | R,
         "Provuci du\xC5\xBE kroz teme A"},
        {"goal=point", "point", A | B | C | Q | R, ""},
        {"say=x&goal=miss", "miss", A | B | C | Q | R, "x"},
        {"goal=edge-CA&move=", "edge-CA", 0, ""},
        {"goal=piece&move=ABCQR&&say=", "piece", A | B | C | Q | R, ""},
        {"goal=find", "find", 0, ""},
        {"goal=find&move=", "find", 0, ""},
        // Bytes as themselves, escapes of either case; markup is words too.
        {"goal=ends&say=<b>%e2%80%94</b>", "ends", A | B | C | Q | R, "<b>\xE2\x80\x94</b>"},
        // Right-to-left marks are no override.
        {"goal=across&say=%E2%80%8F", "across", A | B | C | Q | R, "\xE2\x80\x8F"},
        // 300 characters of two bytes each.
        {"goal=short&say=" +
             [] {
                 std::string s;
                 for (int i = 0; i < 300; i++)
                     s += "%D0%B6";
                 return s;
             }(),
         "short", A | B | C | Q | R,
         [] {
             std::string s;
             for (int i = 0; i < 300; i++)
                 s += "\xD0\xB6";
             return s;
         }()},
    };
    for (const auto& c : cases) {
        Task task = Untouched();
        const tasktext::Reading reading = ReadTask(c.text, &task);
        EXPECT_EQ(reading.fault, Fault::None) << c.text << ": " << reading.part;
        EXPECT_EQ(task.goal, Goal(c.goal)) << c.text;
        EXPECT_EQ(task.move, c.move) << c.text;
        EXPECT_EQ(task.say, c.say) << c.text;
    }
}

TEST(TaskText, TasksThatDoNotRead) {
    std::string long301 = "goal=point&say=";
    for (int i = 0; i < 301; i++)
        long301 += "a";
    const struct {
        std::string text;
        Fault fault;
        std::string part;
    } cases[] = {
        {"", Fault::NoGoal, ""},
        {"move=QR&say=x", Fault::NoGoal, ""},
        {"goal=vertex-D", Fault::UnknownGoal, "goal=vertex-D"},
        {"goal=", Fault::UnknownGoal, "goal="},
        {"goal=Point", Fault::UnknownGoal, "goal=Point"},
        {"goal=point&goal=miss", Fault::Twice, "goal=miss"},
        {"goal=point&move=QX", Fault::UnknownPoint, "move=QX"},
        {"goal=point&move=q", Fault::UnknownPoint, "move=q"},
        {"goal=point&move=RQ", Fault::MoveOrder, "move=RQ"},
        {"goal=point&move=QQ", Fault::MoveOrder, "move=QQ"},
        {"goal=find&move=Q", Fault::FindMoves, "move=ABCQR"},
        {"goal=point&who=me", Fault::UnknownName, "who=me"},
        {"goal=point&say", Fault::NoValue, "say"},
        {"=x&goal=point", Fault::NoValue, "=x"},
        {long301, Fault::SayTooLong, long301.substr(11)},
        {"goal=point&say=%0A", Fault::SayControl, "say=%0A"},
        {"goal=point&say=a%7Fb", Fault::SayControl, "say=a%7Fb"},
        {"goal=point&say=%C2%85", Fault::SayControl, "say=%C2%85"},       // NEL
        {"goal=point&say=%E2%80%AE", Fault::SayControl, "say=%E2%80%AE"}, // RLO
        {"goal=point&say=%E2%80%AA", Fault::SayControl, "say=%E2%80%AA"}, // LRE
        {"goal=point&say=%E2%81%A6", Fault::SayControl, "say=%E2%81%A6"}, // LRI
        {"goal=point&say=%E2%81%A9", Fault::SayControl, "say=%E2%81%A9"}, // PDI
        {"goal=point&say=%C5", Fault::SayNotText, "say=%C5"},
        {"goal=point&say=%C0%AF", Fault::SayNotText, "say=%C0%AF"},             // overlong
        {"goal=point&say=%ED%A0%80", Fault::SayNotText, "say=%ED%A0%80"},       // a surrogate
        {"goal=point&say=%F4%90%80%80", Fault::SayNotText, "say=%F4%90%80%80"}, // past U+10FFFF
        {"goal=point&say=100%", Fault::SayNotText, "say=100%"},
        {"goal=point&say=%G1", Fault::SayNotText, "say=%G1"},
        {"goal=point&say=%4", Fault::SayNotText, "say=%4"},
    };
    for (const auto& c : cases) {
        Task task = Untouched();
        const tasktext::Reading reading = ReadTask(c.text, &task);
        EXPECT_EQ(reading.fault, c.fault) << c.text;
        EXPECT_EQ(reading.part, c.part) << c.text;
        EXPECT_EQ(task.goal, Untouched().goal) << c.text;
        EXPECT_EQ(task.move, Untouched().move) << c.text;
        EXPECT_EQ(task.say, Untouched().say) << c.text;
    }
    Task task = Untouched();
    EXPECT_EQ(ReadTask("goal=point&say=" + std::string(tasktext::TaskLimit, 'a'), &task).fault,
              Fault::TooLong);
}

// A worksheet as the page of version 1 writes it: its checksum is written
// here as a literal, so that a change of the checksum or of the form, which
// would leave every link made before unread, fails.
const std::string Task1 = "A=0,5,0;B=-5,-5,0;C=5,-5,0;Q=-1,7,2;R=1.5,3,-2;x=0;y=0;p=R~vertex-A~QR~"
                          "0J_RgNC-0LLRg9GG0Lgg0LTRg9C2INC60YDQvtC3INGC0LXQvNC1IEE";
const std::string Task2 = "Q=2,1,4;R=-2,-3,-4~find~~";
const std::string Written = "1~30a7rr!" + Task1 + "!" + Task2;

TEST(TaskText, WorksheetWrittenTodayReads) {
    tasktext::Sheet sheet;
    const tasktext::SheetReading reading = ReadSheet(Written, DefaultScene(), &sheet);
    ASSERT_EQ(reading.fault, Fault::None);
    EXPECT_EQ(reading.task, 0);
    EXPECT_EQ(sheet.checksum, "30a7rr");
    EXPECT_EQ(tasktext::Checksum(Task1 + "!" + Task2), "30a7rr");
    ASSERT_EQ(sheet.tasks.size(), 2u);
    const tasktext::SheetTask& first = sheet.tasks[0];
    EXPECT_EQ(first.sceneText, "A=0,5,0&B=-5,-5,0&C=5,-5,0&Q=-1,7,2&R=1.5,3,-2&x=0&y=0&p=R");
    EXPECT_EQ(first.scene.points[scenetext::NameR].x, 1.5);
    EXPECT_EQ(first.scene.selected, 'R');
    EXPECT_EQ(first.task.goal, Goal("vertex-A"));
    EXPECT_EQ(first.task.move, Q | R);
    EXPECT_EQ(first.task.say, "\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB2\xD1\x83\xD1\x86\xD0\xB8 "
                              "\xD0\xB4\xD1\x83\xD0\xB6 \xD0\xBA\xD1\x80\xD0\xBE\xD0\xB7 "
                              "\xD1\x82\xD0\xB5\xD0\xBC\xD0\xB5 A");
    // A scene part left out keeps the default scene's.
    EXPECT_EQ(sheet.tasks[1].scene.points[scenetext::NameA].y, 5);
    EXPECT_EQ(sheet.tasks[1].task.goal, tasktext::FindGoal);
    EXPECT_EQ(sheet.tasks[1].task.move, 0u);
    EXPECT_EQ(sheet.tasks[1].task.say, "");
}

// A worksheet's text from its tasks, with their own checksum.
std::string Sheet(const std::string& body) { return "1~" + tasktext::Checksum(body) + "!" + body; }

TEST(TaskText, WorksheetsThatDoNotRead) {
    std::string eleven = Task2;
    for (int i = 0; i < 10; i++)
        eleven += "!" + Task2;
    const struct {
        std::string text;
        Fault fault;
    } cases[] = {
        {"", Fault::NotASheet},
        {"1~30a7rr", Fault::NotASheet},
        {"1!" + Task2, Fault::NotASheet},
        {"~30a7rr!" + Task1 + "!" + Task2, Fault::NotASheet},
        {"2~30a7rr!" + Task1 + "!" + Task2, Fault::SheetVersion},
        {"01~30a7rr!" + Task1 + "!" + Task2, Fault::SheetVersion},
        {"1~30a7rs!" + Task1 + "!" + Task2, Fault::SheetChecksum},
        {"1~30a7rr!" + Task1 + "!" + Task2 + "!", Fault::SheetChecksum},
        {"1~30a7rr!" + Task2 + "!" + Task1, Fault::SheetChecksum},
        {Sheet(eleven), Fault::NotASheet},
        {Sheet(std::string(tasktext::SheetTextLimit, 'a')), Fault::TooLong},
    };
    for (const auto& c : cases) {
        tasktext::Sheet sheet;
        sheet.checksum = "kept";
        EXPECT_EQ(ReadSheet(c.text, DefaultScene(), &sheet).fault, c.fault) << c.text;
        EXPECT_EQ(sheet.checksum, "kept") << c.text;
        EXPECT_TRUE(sheet.tasks.empty()) << c.text;
    }
}

TEST(TaskText, WorksheetsBadTaskLeftOut) {
    const struct {
        std::string task;
        Fault fault;
    } cases[] = {
        {"Q=2,1,4~square~~", Fault::UnknownGoal},
        {"Q=2,1,4~miss~QX~", Fault::UnknownPoint},
        {"Q=2,1,4~miss~RQ~", Fault::MoveOrder},
        {"Q=2,1,4~find~Q~", Fault::FindMoves},
        {"Q=2,1,4;Q=1,1,1~miss~~", Fault::BadScene},
        {"Q=2,1,4&R=1,1,1~miss~~", Fault::BadScene},
        {"Q=2000,1,4~miss~~", Fault::BadScene},
        {"Q=2,1,4~miss~~Cg", Fault::SayControl},   // U+0A, a new line
        {"Q=2,1,4~miss~~4oCu", Fault::SayControl}, // U+202E
        {"Q=2,1,4~miss~~wA", Fault::SayNotText},   // a lone lead byte
        {"Q=2,1,4~miss~~YR", Fault::SayNotText},   // padding bits not zero
        {"Q=2,1,4~miss~~YQ==", Fault::SayNotText}, // padding written
        {"Q=2,1,4~miss~~", Fault::None},
        {"Q=2,1,4~miss~", Fault::NotASheet},
        {"Q=2,1,4~miss~~~", Fault::NotASheet},
    };
    for (const auto& c : cases) {
        tasktext::Sheet sheet;
        const std::string body = Task1 + "!" + c.task + "!" + Task2;
        const tasktext::SheetReading reading = ReadSheet(Sheet(body), DefaultScene(), &sheet);
        ASSERT_EQ(reading.fault, Fault::None) << c.task;
        EXPECT_EQ(reading.taskFault, c.fault) << c.task;
        EXPECT_EQ(reading.task, c.fault == Fault::None ? 0 : 2) << c.task;
        EXPECT_EQ(sheet.tasks.size(), c.fault == Fault::None ? 3u : 2u) << c.task;
        EXPECT_EQ(sheet.tasks.back().task.goal, tasktext::FindGoal) << c.task;
    }
}

} // namespace
