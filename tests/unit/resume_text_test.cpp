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

TEST(ResumeText, StatesThatRead) {
    const struct {
        std::string text;
        unsigned done;
        int right, asked;
        double qx; // Q's x as read
        char selected;
    } cases[] = {
        {"v=1;done=;right=0;asked=0;scene=", 0, 0, 0, 5, 'A'},
        {"v=1;done=;right=0;asked=0;scene=" + SceneOfDefaults, 0, 0, 0, 5, 'A'},
        {"v=1;done=vertex;right=1;asked=1;scene=Q=1.5,0,0&p=Q", 0x1, 1, 1, 1.5, 'Q'},
        {"v=1;done=plane,miss;right=2;asked=30;scene=p=R", 0x2 | 0x8, 2, 30, 5, 'R'},
        {"v=1;done=vertex,plane,along,miss,ends;right=9999;asked=9999;scene=x=720", 0x1f, 9999,
         9999, 5, 'A'},
        {"v=1;done=ends;right=0;asked=10;scene=&&", 0x10, 0, 10, 5, 'A'},
    };
    for (const auto& c : cases) {
        State state = Untouched();
        EXPECT_EQ(ReadResume(c.text, Defaults(), &state), Fault::None) << c.text;
        EXPECT_EQ(state.done, c.done) << c.text;
        EXPECT_EQ(state.right, c.right) << c.text;
        EXPECT_EQ(state.asked, c.asked) << c.text;
        EXPECT_EQ(state.scene.points[scenetext::NameQ].x, c.qx) << c.text;
        EXPECT_EQ(state.scene.selected, c.selected) << c.text;
    }
}

TEST(ResumeText, TextsThatDoNotRead) {
    const std::string good = "v=1;done=vertex;right=1;asked=2;scene=p=Q";
    const std::string longScene = "v=1;done=;right=0;asked=0;scene=" + std::string(4064, '&');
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
        {"v=2;done=;right=0;asked=0;scene=", Fault::NotAState},
        {"v=01;done=;right=0;asked=0;scene=", Fault::NotAState},
        {"v=1;right=0;asked=0;scene=", Fault::NotAState},
        {"v=1;done=;asked=0;right=0;scene=", Fault::NotAState},
        {"v=1;done=;right=0;asked=0", Fault::NotAState},
        {"v=1;done=;right=0;asked=0;scene=;", Fault::BadScene},
        {"v=1;done=;done=;right=0;asked=0;scene=", Fault::NotAState},
        {" v=1;done=;right=0;asked=0;scene=", Fault::NotAState},
        // Tasks unknown, twice, out of the worksheet's order, or badly joined.
        {"v=1;done=square;right=0;asked=0;scene=", Fault::BadTasks},
        {"v=1;done=vertex,vertex;right=0;asked=0;scene=", Fault::BadTasks},
        {"v=1;done=plane,vertex;right=0;asked=0;scene=", Fault::BadTasks},
        {"v=1;done=vertex,;right=0;asked=0;scene=", Fault::BadTasks},
        {"v=1;done=,vertex;right=0;asked=0;scene=", Fault::BadTasks},
        {"v=1;done=Vertex;right=0;asked=0;scene=", Fault::BadTasks},
        // Counts: not decimal, a leading zero, too large, negative, more
        // right than asked, empty.
        {"v=1;done=;right=01;asked=2;scene=", Fault::BadCount},
        {"v=1;done=;right=0;asked=10000;scene=", Fault::BadCount},
        {"v=1;done=;right=-1;asked=2;scene=", Fault::BadCount},
        {"v=1;done=;right=3;asked=2;scene=", Fault::BadCount},
        {"v=1;done=;right=;asked=2;scene=", Fault::BadCount},
        {"v=1;done=;right=1e1;asked=20;scene=", Fault::BadCount},
        // A scene the scene reader refuses.
        {"v=1;done=;right=0;asked=0;scene=A=1,2", Fault::BadScene},
        {"v=1;done=;right=0;asked=0;scene=Q=2000,0,0", Fault::BadScene},
        {"v=1;done=;right=0;asked=0;scene=name=Ana", Fault::BadScene},
    };
    State read;
    ASSERT_EQ(ReadResume(good, Defaults(), &read), Fault::None);
    ASSERT_EQ(ReadResume(longScene, Defaults(), &read), Fault::None);
    for (const auto& c : cases) {
        State state = Untouched();
        EXPECT_EQ(ReadResume(c.text, Defaults(), &state), c.fault) << c.text;
        EXPECT_EQ(state.done, 0x10u) << c.text;
        EXPECT_EQ(state.right, 7) << c.text;
        EXPECT_EQ(state.asked, 8) << c.text;
        EXPECT_EQ(state.scene.turnX, 33) << c.text;
    }
}

} // namespace
