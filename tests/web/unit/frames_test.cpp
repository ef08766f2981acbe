// Tests of the WebGL backend's frames (src/web/gl1_web.h, EndFrame): a frame
// that would draw exactly what the last one drew, and leave the same state,
// sends nothing, whatever calls it took to get there; any difference in
// what it clears or draws, the state each is made in, its vertices, the
// state it leaves or the size of the drawing buffer sends it whole; and the last frame sent is sent
// again on request, from the state it began in. The frames are sent to a backend
// that records them instead of WebGL. Run under Node.
#include "gl1_web.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// What reached the recording backend: one line per call, in order.
std::vector<std::string> got;

void GotDraw(bool lines, const gl1web::Vertex* v, int count) {
    std::string line = lines ? "lines" : "triangles";
    for (int i = 0; i < count; ++i)
        line += " " + std::to_string(v[i].x) + "/" + std::to_string(v[i].r);
    got.push_back(line);
}
void GotClearColour(float r, float g, float b, float a) {
    got.push_back("clearColor " + std::to_string(r) + " " + std::to_string(g) + " " +
                  std::to_string(b) + " " + std::to_string(a));
}
void GotClear(unsigned mask) { got.push_back("clear " + std::to_string(mask)); }
void GotCapability(unsigned cap, bool on) {
    got.push_back((on ? "enable " : "disable ") + std::to_string(cap));
}
void GotBlend(unsigned s, unsigned d) {
    got.push_back("blend " + std::to_string(s) + " " + std::to_string(d));
}
void GotViewport(int x, int y, int w, int h) {
    got.push_back("viewport " + std::to_string(x) + " " + std::to_string(y) + " " +
                  std::to_string(w) + " " + std::to_string(h));
}
const gl1web::Backend recorder = {GotDraw,       GotClearColour, GotClear,
                                  GotCapability, GotBlend,       GotViewport};

const gl1web::Backend& webgl = gl1web::WebGLBackend();

const gl1web::Vertex triangle[3] = {
    {0, 0, 0, 1, 1, 0, 0, 1}, {1, 0, 0, 1, 0, 1, 0, 1}, {0, 1, 0, 1, 0, 0, 1, 1}};
// The same with the last vertex's blue one step below 1.
const gl1web::Vertex nudged[3] = {{0, 0, 0, 1, 1, 0, 0, 1},
                                  {1, 0, 0, 1, 0, 1, 0, 1},
                                  {0, 1, 0, 1, 0, 0, std::nextafter(1.0f, 0.0f), 1}};
const gl1web::Vertex line[2] = {{0, 0, 0, 1, 1, 1, 1, 1}, {1, 1, 0, 1, 1, 1, 1, 1}};

// A frame much like the program's: clear (in black, or in `blue`), a
// triangle, a line.
void Picture(const gl1web::Vertex* drawn = triangle, float blue = 0) {
    webgl.clearColor(0, 0, blue, 0);
    webgl.clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    webgl.capability(GL_DEPTH_TEST, true);
    webgl.draw(false, drawn, 3);
    webgl.draw(true, line, 2);
}

// Ends a frame at 800x600 into the recorder; returns what it got.
std::vector<std::string> End(int width = 800, int height = 600) {
    got.clear();
    gl1web::EndFrame(width, height, &recorder);
    return got;
}

class Frames : public ::testing::Test {
  protected:
    // Whatever earlier tests sent, the next frame differs from this one, of
    // no size, and begins in the state that Picture leaves.
    void SetUp() override {
        Picture();
        End(0, 0);
    }
};

TEST_F(Frames, TheSamePictureAgainSendsNothing) {
    Picture();
    const std::vector<std::string> first = End();
    ASSERT_EQ(first.size(), 5u);
    EXPECT_EQ(first[0], "clearColor 0.000000 0.000000 0.000000 0.000000");
    EXPECT_EQ(first[3], "triangles 0.000000/1.000000 1.000000/0.000000 0.000000/0.000000");
    for (int again = 0; again < 3; ++again) {
        Picture();
        EXPECT_TRUE(End().empty()) << again;
    }
    EXPECT_TRUE(End(800, 600).empty()) << "an empty frame after a picture is not the same";
}

// The picture, then a change; each row is sent whole after the plain
// picture, and the plain picture again after it.
TEST_F(Frames, AnyDifferenceSendsTheFrameWhole) {
    struct Row {
        const char* what;
        std::function<void()> draw;
        int width, height;
    };
    const Row rows[] = {
        {"a vertex's blue one step less", [] { Picture(nudged); }, 800, 600},
        {"one draw more", [] { Picture(), webgl.draw(true, line, 2); }, 800, 600},
        {"a clear in another colour (the same one left after it)",
         [] { Picture(triangle, 0.5f), webgl.clearColor(0, 0, 0, 0); }, 800, 600},
        {"blending", [] { Picture(), webgl.capability(GL_BLEND, true); }, 800, 600},
        {"the picture in another viewport (the same one left after it)",
         [] { webgl.viewport(0, 0, 400, 300), Picture(), webgl.viewport(0, 0, 800, 600); }, 800,
         600},
        {"a wider buffer", [] { Picture(); }, 801, 600},
        {"a taller buffer", [] { Picture(); }, 800, 601},
    };
    webgl.viewport(0, 0, 800, 600);
    for (const Row& row : rows) {
        Picture();
        End();
        row.draw();
        EXPECT_FALSE(End(row.width, row.height).empty()) << row.what;
        Picture();
        EXPECT_EQ(End().size(), 5u) << "the plain picture after " << row.what;
    }
}

// The same calls begun in another state may draw another picture: a frame
// that draws and then turns the depth test on draws without it the first
// time and with it the second; only the third is the second again.
TEST_F(Frames, TheStateAFrameBeganInCounts) {
    webgl.capability(GL_DEPTH_TEST, false);
    End();
    auto drawThenTest = [] {
        webgl.draw(false, triangle, 3);
        webgl.capability(GL_DEPTH_TEST, true);
    };
    drawThenTest();
    EXPECT_EQ(End().size(), 2u);
    drawThenTest();
    EXPECT_EQ(End().size(), 2u) << "begun with the depth test on";
    drawThenTest();
    EXPECT_TRUE(End().empty());
}

// The program's first frame sets up what the frames after it find set: the
// second frame draws the same picture with fewer calls, and sends nothing.
// A clear depends on the clear colour only: blending, on from the frame
// before, does not make another picture of it. Calls that change only the
// state left behind still send the frame (WebGL must end in the state the
// program's next frame begins in); calls that set a state to what it
// already was do not.
TEST_F(Frames, TheSamePictureByOtherCallsSendsNothing) {
    webgl.capability(GL_DEPTH_TEST, false);
    webgl.capability(GL_BLEND, false);
    End();
    // As the program draws: clear, then blend the picture in.
    auto picture = [] {
        webgl.clearColor(0, 0, 0, 0);
        webgl.clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        webgl.capability(GL_BLEND, true);
        webgl.blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        webgl.draw(false, triangle, 3);
    };
    webgl.capability(GL_DEPTH_TEST, true); // once, before the first frame's picture
    picture();
    EXPECT_EQ(End().size(), 6u) << "the first frame";
    picture();
    EXPECT_TRUE(End().empty()) << "the second frame: the same picture, cleared with blending on";
    picture();
    webgl.capability(GL_DEPTH_TEST, true);
    webgl.clearColor(0, 0, 0, 0);
    EXPECT_TRUE(End().empty()) << "states set again to what they were";

    struct Row {
        const char* what;
        std::function<void()> after;
    };
    const Row rows[] = {
        {"the depth test off after the picture", [] { webgl.capability(GL_DEPTH_TEST, false); }},
        {"another clear colour after the picture", [] { webgl.clearColor(1, 0, 0, 1); }},
        {"blending off after the picture", [] { webgl.capability(GL_BLEND, false); }},
        {"another blend function after the picture", [] { webgl.blendFunc(GL_ONE, GL_ZERO); }},
        {"another viewport after the picture", [] { webgl.viewport(0, 0, 10, 10); }},
    };
    for (const Row& row : rows) {
        webgl.capability(GL_DEPTH_TEST, true);
        webgl.viewport(0, 0, 0, 0);
        picture();
        End();
        picture();
        ASSERT_TRUE(End().empty()) << row.what;
        picture();
        row.after();
        EXPECT_FALSE(End().empty()) << row.what;
    }
}

// The last frame sent, again, from the state it began in, whatever state
// the frames after it left; the frames after that are compared as before.
TEST_F(Frames, TheLastPictureAgain) {
    Picture();
    const std::vector<std::string> picture = End();
    ASSERT_EQ(picture.size(), 5u);
    webgl.capability(GL_BLEND, true);
    webgl.blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    webgl.viewport(0, 0, 640, 480);
    End(); // a frame of state changes only, sent
    Picture();
    End(); // the picture again, sent (the last frame now), begun in that state
    Picture();
    EXPECT_TRUE(End().empty()) << "the same picture";

    got.clear();
    EXPECT_TRUE(gl1web::DrawAgain(&recorder));
    const std::vector<std::string> again = got;
    const std::vector<std::string> start = {
        "clearColor 0.000000 0.000000 0.000000 0.000000", "viewport 0 0 640 480",
        "enable " + std::to_string(GL_DEPTH_TEST), "enable " + std::to_string(GL_BLEND),
        "blend " + std::to_string(GL_SRC_ALPHA) + " " + std::to_string(GL_ONE_MINUS_SRC_ALPHA)};
    ASSERT_EQ(again.size(), start.size() + picture.size());
    EXPECT_EQ(std::vector<std::string>(again.begin(), again.begin() + 5), start);
    EXPECT_EQ(std::vector<std::string>(again.begin() + 5, again.end()), picture);

    Picture();
    EXPECT_TRUE(End().empty()) << "the same picture after it was drawn again";
    Picture(nudged);
    EXPECT_EQ(End().size(), 5u);
}

} // namespace
