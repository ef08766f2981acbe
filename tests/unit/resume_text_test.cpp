// The reading of the state a platform keeps for the page
// (src/resume_text.h): a table of states that read, with what they give,
// and of texts that do not, with their fault and the state left alone.
#include "resume_text.h"

#include "default_scene.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using resumetext::Fault;
using resumetext::ReadResume;
using resumetext::State;

// The program's default scene (default_scene.h).
scenetext::Scene Defaults() { return DefaultScene(); }

// A state that no text below gives, to see that a failed reading leaves it.
State Untouched() {
    State s;
    s.done = 0x10;
    s.right = 7;
    s.asked = 8;
    s.scene = Defaults();
    s.scene.turnX = 33;
    return s;
}

const std::string SceneOfDefaults = "A=0,5,0&B=-5,-5,0&C=5,-5,0&Q=5,-6,0&R=-5,-6,0&x=0&y=0&p=A";

// The worksheet open: six tasks, and its checksum.
resumetext::Sheet SixTasks() {
    resumetext::Sheet sheet;
    sheet.checksum = "k3x9q0";
    sheet.count = 6;
    return sheet;
}

TEST(ResumeText, StatesThatRead) {
    const std::string head = "v=2;sheet=k3x9q0;";
    const struct {
        std::string text;
        unsigned done;
        int right, asked;
        double qx; // Q's x as read
        char selected;
    } cases[] = {
        {head + "done=;right=0;asked=0;scene=", 0, 0, 0, 5, 'A'},
        {head + "done=;right=0;asked=0;scene=" + SceneOfDefaults, 0, 0, 0, 5, 'A'},
        {head + "done=0;right=1;asked=1;scene=Q=1.5,0,0&p=Q", 0x1, 1, 1, 1.5, 'Q'},
        {head + "done=1,3;right=2;asked=30;scene=p=R", 0x2 | 0x8, 2, 30, 5, 'R'},
        {head + "done=0,1,2,3,4,5;right=9999;asked=9999;scene=x=720", 0x3f, 9999, 9999, 5, 'A'},
        {head + "done=5;right=0;asked=10;scene=&&", 0x20, 0, 10, 5, 'A'},
    };
    for (const auto& c : cases) {
        State state = Untouched();
        EXPECT_EQ(ReadResume(c.text, Defaults(), SixTasks(), &state), Fault::None) << c.text;
        EXPECT_EQ(state.done, c.done) << c.text;
        EXPECT_EQ(state.right, c.right) << c.text;
        EXPECT_EQ(state.asked, c.asked) << c.text;
        EXPECT_EQ(state.scene.points[scenetext::NameQ].x, c.qx) << c.text;
        EXPECT_EQ(state.scene.selected, c.selected) << c.text;
    }
}

// A ten-task worksheet's fullest state, its longest scene (every number
// as long as JavaScript writes one), fits in a SCORM 1.2 platform's 4096
// characters, and reads.
TEST(ResumeText, TenTasksFit) {
    resumetext::Sheet sheet;
    sheet.checksum = std::string(resumetext::ChecksumLimit, 'z');
    sheet.count = resumetext::TaskLimit;
    const std::string number = "-0.0000012345678901234567"; // as long as JavaScript writes one
    std::string scene;
    for (char name : std::string("ABCQR"))
        scene += std::string(1, name) + "=" + number + "," + number + "," + number + "&";
    scene += "x=720&y=720&p=R";
    const std::string text = "v=2;sheet=" + sheet.checksum + ";done=0,1,2,3,4,5,6,7,8,9" +
                             ";right=9999;asked=9999;scene=" + scene;
    EXPECT_LE(text.size(), resumetext::Limit);
    State state = Untouched();
    ASSERT_EQ(ReadResume(text, Defaults(), sheet, &state), Fault::None) << text;
    EXPECT_EQ(state.done, 0x3ffu);
    EXPECT_EQ(state.scene.selected, 'R');
}

TEST(ResumeText, TextsThatDoNotRead) {
    const std::string head = "v=2;sheet=k3x9q0;";
    const std::string good = head + "done=0;right=1;asked=2;scene=p=Q";
    const std::string longScene =
        head + "done=;right=0;asked=0;scene=" + std::string(4096 - 45, '&');
    const struct {
        std::string text;
        Fault fault;
    } cases[] = {
        // One character over the limit, though every part would read.
        {longScene + "&", Fault::TooLong},
        // Not of the form: foreign data, another version, parts missing,
        // out of order, twice, or with more after them.
        {"", Fault::NotAState},
        {"{\"done\":[1,2]}", Fault::NotAState},
        {"v=3;sheet=k3x9q0;done=;right=0;asked=0;scene=", Fault::NotAState},
        {"v=02;sheet=k3x9q0;done=;right=0;asked=0;scene=", Fault::NotAState},
        {"v=2;done=;right=0;asked=0;scene=", Fault::NotAState},
        {head + "right=0;asked=0;scene=", Fault::NotAState},
        {head + "done=;asked=0;right=0;scene=", Fault::NotAState},
        {head + "done=;right=0;asked=0", Fault::NotAState},
        {head + "done=;right=0;asked=0;scene=;", Fault::BadScene},
        {head + "done=;done=;right=0;asked=0;scene=", Fault::NotAState},
        {" " + head + "done=;right=0;asked=0;scene=", Fault::NotAState},
        // A checksum not of its form: empty, too long, capitals, signs.
        {"v=2;sheet=;done=;right=0;asked=0;scene=", Fault::NotAState},
        {"v=2;sheet=" + std::string(17, 'a') + ";done=;right=0;asked=0;scene=", Fault::NotAState},
        {"v=2;sheet=K3X9Q0;done=;right=0;asked=0;scene=", Fault::NotAState},
        {"v=2;sheet=k3x9-q0;done=;right=0;asked=0;scene=", Fault::NotAState},
        // Another worksheet's state, though all the rest would read; one
        // whose positions are beyond this worksheet is still another's.
        {"v=2;sheet=k3x9q1;done=0;right=1;asked=2;scene=p=Q", Fault::OtherSheet},
        {"v=2;sheet=k3x9q;done=0;right=1;asked=2;scene=p=Q", Fault::OtherSheet},
        {"v=2;sheet=own;done=7,8;right=0;asked=0;scene=", Fault::OtherSheet},
        // Positions beyond the worksheet, twice, out of order, not one
        // digit, or badly joined.
        {head + "done=6;right=0;asked=0;scene=", Fault::BadTasks},
        {head + "done=0,0;right=0;asked=0;scene=", Fault::BadTasks},
        {head + "done=2,1;right=0;asked=0;scene=", Fault::BadTasks},
        {head + "done=01;right=0;asked=0;scene=", Fault::BadTasks},
        {head + "done=10;right=0;asked=0;scene=", Fault::BadTasks},
        {head + "done=-1;right=0;asked=0;scene=", Fault::BadTasks},
        {head + "done=0,;right=0;asked=0;scene=", Fault::BadTasks},
        {head + "done=,0;right=0;asked=0;scene=", Fault::BadTasks},
        {head + "done=vertex;right=0;asked=0;scene=", Fault::BadTasks},
        // Counts: not decimal, a leading zero, too large, negative, more
        // right than asked, empty.
        {head + "done=;right=01;asked=2;scene=", Fault::BadCount},
        {head + "done=;right=0;asked=10000;scene=", Fault::BadCount},
        {head + "done=;right=-1;asked=2;scene=", Fault::BadCount},
        {head + "done=;right=3;asked=2;scene=", Fault::BadCount},
        {head + "done=;right=;asked=2;scene=", Fault::BadCount},
        {head + "done=;right=1e1;asked=20;scene=", Fault::BadCount},
        // A scene the scene reader refuses.
        {head + "done=;right=0;asked=0;scene=A=1,2", Fault::BadScene},
        {head + "done=;right=0;asked=0;scene=Q=2000,0,0", Fault::BadScene},
        {head + "done=;right=0;asked=0;scene=name=Ana", Fault::BadScene},
    };
    State read;
    ASSERT_EQ(ReadResume(good, Defaults(), SixTasks(), &read), Fault::None);
    ASSERT_EQ(longScene.size(), resumetext::Limit);
    ASSERT_EQ(ReadResume(longScene, Defaults(), SixTasks(), &read), Fault::None);
    for (const auto& c : cases) {
        State state = Untouched();
        EXPECT_EQ(ReadResume(c.text, Defaults(), SixTasks(), &state), c.fault) << c.text;
        EXPECT_EQ(state.done, 0x10u) << c.text;
        EXPECT_EQ(state.right, 7) << c.text;
        EXPECT_EQ(state.asked, 8) << c.text;
        EXPECT_EQ(state.scene.turnX, 33) << c.text;
    }
}

// The page's own worksheet, as its packages kept its state before
// worksheets had checksums: its tasks by their names.
resumetext::Sheet OwnSheet() {
    resumetext::Sheet sheet;
    sheet.checksum = "k3x9q0";
    sheet.count = 5;
    sheet.names = {"vertex", "plane", "along", "miss", "ends"};
    return sheet;
}

// A state of the first form reads where the page's own worksheet is open,
// its tasks named in that worksheet's order, and nowhere else.
TEST(ResumeText, StatesOfTheFirstForm) {
    const struct {
        std::string text;
        bool own; // of the page's own worksheet
        Fault fault;
        unsigned done;
    } cases[] = {
        {"v=1;done=vertex,along;right=2;asked=3;scene=Q=1.5,0,0&p=Q", true, Fault::None, 0x5},
        {"v=1;done=;right=0;asked=0;scene=", true, Fault::None, 0},
        {"v=1;done=vertex,plane,along,miss,ends;right=0;asked=0;scene=", true, Fault::None, 0x1f},
        {"v=1;done=vertex,along;right=2;asked=3;scene=", false, Fault::OtherSheet, 0x10},
        {"v=1;done=along,vertex;right=0;asked=0;scene=", true, Fault::BadTasks, 0x10},
        {"v=1;done=vertex,vertex;right=0;asked=0;scene=", true, Fault::BadTasks, 0x10},
        {"v=1;done=0;right=0;asked=0;scene=", true, Fault::BadTasks, 0x10},
        {"v=1;done=vertex,;right=0;asked=0;scene=", true, Fault::BadTasks, 0x10},
        {"v=1;sheet=k3x9q0;done=;right=0;asked=0;scene=", true, Fault::NotAState, 0x10},
        {"v=3;done=;right=0;asked=0;scene=", true, Fault::NotAState, 0x10},
        {"v=1;done=;right=3;asked=2;scene=", true, Fault::BadCount, 0x10},
    };
    for (const auto& c : cases) {
        State state = Untouched();
        EXPECT_EQ(ReadResume(c.text, Defaults(), c.own ? OwnSheet() : SixTasks(), &state), c.fault)
            << c.text;
        EXPECT_EQ(state.done, c.done) << c.text;
        if (c.fault == Fault::None) {
            EXPECT_EQ(state.asked, c.text.find("asked=3") != std::string::npos ? 3 : 0) << c.text;
        }
    }
}

// A worksheet that no state can be of: none of its tasks, or too many.
TEST(ResumeText, WorksheetsBeyondTheLimits) {
    for (int count : {0, resumetext::TaskLimit + 1, -1}) {
        resumetext::Sheet sheet;
        sheet.checksum = "k3x9q0";
        sheet.count = count;
        State state = Untouched();
        EXPECT_EQ(
            ReadResume("v=2;sheet=k3x9q0;done=;right=0;asked=0;scene=", Defaults(), sheet, &state),
            Fault::BadTasks)
            << count;
        EXPECT_EQ(state.done, 0x10u) << count;
    }
}

} // namespace
