// Tests of the browser build's own layers, without a browser: the plain
// arithmetic of the window layer (src/web/glfw2_web.h) and the GL 1 layer
// (src/web/gl1_web.h) with a backend that records what WebGL would get.
// Built only into the browser build's unit tests, run under Node.
#include "gl1_web.h"
#include "glfw2.h"
#include "glfw2_web.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using glfw2::web::ButtonFromDom;
using glfw2::web::KeyFromDomCode;
using glfw2::web::ProgramPixel;

TEST(WebLayers, KeysByTheirPlaceOnTheKeyboard) {
    const struct {
        const char* code;
        int key;
    } cases[] = {
        {"Escape", glfw2::GLFW_KEY_ESC},
        {"ArrowUp", glfw2::GLFW_KEY_UP},
        {"ArrowDown", glfw2::GLFW_KEY_DOWN},
        {"ArrowLeft", glfw2::GLFW_KEY_LEFT},
        {"ArrowRight", glfw2::GLFW_KEY_RIGHT},
        {"KeyA", 'A'},
        {"KeyQ", 'Q'},
        {"KeyZ", 'Z'},
        {"Digit0", '0'},
        {"Digit9", '9'},
        {"Space", ' '},
        {"Minus", '-'},
        {"Backquote", '`'},
        {"IntlBackslash", 162},
        // Not delivered, as on the desktop: modifiers, function keys, keypad.
        {"ShiftLeft", -1},
        {"ControlRight", -1},
        {"F1", -1},
        {"Numpad1", -1},
        {"Enter", -1},
        // Not codes at all.
        {"", -1},
        {"Key", -1},
        {"KeyAB", -1},
        {"keya", -1},
        {"Digit10", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyFromDomCode(c.code), c.key) << c.code;
    EXPECT_EQ(KeyFromDomCode(nullptr), -1);
}

TEST(WebLayers, ButtonsNumberedAsGlfwNumbersThem) {
    EXPECT_EQ(ButtonFromDom(0), glfw2::GLFW_MOUSE_BUTTON_LEFT);
    EXPECT_EQ(ButtonFromDom(2), 1); // right
    EXPECT_EQ(ButtonFromDom(1), 2); // middle
    EXPECT_EQ(ButtonFromDom(3), 3);
}

// The picture shown 600 CSS pixels wide for the program's 800, and 1200.
TEST(WebLayers, PositionInTheProgramsPixelsWhateverTheScale) {
    EXPECT_EQ(ProgramPixel(0, 600, 800), 0);
    EXPECT_EQ(ProgramPixel(0.74, 600, 800), 0);
    EXPECT_EQ(ProgramPixel(0.75, 600, 800), 1);
    EXPECT_EQ(ProgramPixel(300, 600, 800), 400);
    EXPECT_EQ(ProgramPixel(599.99, 600, 800), 799);
    EXPECT_EQ(ProgramPixel(600, 600, 800), 800);
    EXPECT_EQ(ProgramPixel(1.49, 1200, 800), 0);
    EXPECT_EQ(ProgramPixel(1.5, 1200, 800), 1);
    EXPECT_EQ(ProgramPixel(-0.5, 600, 800), -1); // rounded down, as the desktop's
    EXPECT_EQ(ProgramPixel(10, 0, 800), 0);      // a picture of no size yet
}

// --- The GL 1 layer ---------------------------------------------------------------

// What the backend got: one line per call, in order.
std::vector<std::string> calls;
std::vector<std::vector<gl1web::Vertex>> draws;

void RecordDraw(bool lines, const gl1web::Vertex* v, int count) {
    calls.push_back(std::string(lines ? "lines " : "triangles ") + std::to_string(count));
    draws.emplace_back(v, v + count);
}
void RecordClearColor(float r, float g, float b, float a) {
    calls.push_back("clearColor " + std::to_string(r + g + b + a));
}
void RecordClear(unsigned mask) { calls.push_back("clear " + std::to_string(mask)); }
void RecordCapability(unsigned cap, bool on) {
    calls.push_back((on ? "enable " : "disable ") + std::to_string(cap));
}
void RecordBlend(unsigned s, unsigned d) {
    calls.push_back("blend " + std::to_string(s) + " " + std::to_string(d));
}
void RecordViewport(int x, int y, int w, int h) {
    calls.push_back("viewport " + std::to_string(x) + " " + std::to_string(y) + " " +
                    std::to_string(w) + " " + std::to_string(h));
}
const gl1web::Backend recorder = {RecordDraw,       RecordClearColor, RecordClear,
                                  RecordCapability, RecordBlend,      RecordViewport};

class GlOneLayer : public ::testing::Test {
  protected:
    void SetUp() override {
        previous = gl1web::SetBackend(&recorder);
        for (GLenum mode : {GL_PROJECTION, GL_MODELVIEW}) {
            glMatrixMode(mode);
            glLoadIdentity();
        }
        calls.clear();
        draws.clear();
    }
    void TearDown() override { gl1web::SetBackend(previous); }
    const gl1web::Backend* previous = nullptr;
};

// A primitive of n vertices numbered by their x (0, 1, 2, ...), drawn and sent.
std::vector<int> Drawn(GLenum mode, int n) {
    draws.clear();
    glBegin(mode);
    for (int i = 0; i < n; ++i)
        glVertex4d(i, 0, 0, 1);
    glEnd();
    gl1web::Flush();
    std::vector<int> order;
    for (const auto& draw : draws)
        for (const gl1web::Vertex& v : draw)
            order.push_back(static_cast<int>(v.x));
    return order;
}

TEST_F(GlOneLayer, PrimitivesAsTrianglesAndLines) {
    using V = std::vector<int>;
    EXPECT_EQ(Drawn(GL_QUAD_STRIP, 4), (V{0, 1, 3, 0, 3, 2}));
    EXPECT_EQ(Drawn(GL_QUAD_STRIP, 7), (V{0, 1, 3, 0, 3, 2, 2, 3, 5, 2, 5, 4})); // 7th left over
    EXPECT_EQ(Drawn(GL_QUAD_STRIP, 3), V{});
    EXPECT_EQ(Drawn(GL_QUADS, 9), (V{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    EXPECT_EQ(Drawn(GL_POLYGON, 5), (V{0, 1, 2, 0, 2, 3, 0, 3, 4}));
    EXPECT_EQ(Drawn(GL_POLYGON, 2), V{});
    EXPECT_EQ(Drawn(GL_TRIANGLE_FAN, 4), (V{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(Drawn(GL_TRIANGLE_STRIP, 5), (V{0, 1, 2, 2, 1, 3, 2, 3, 4}));
    EXPECT_EQ(Drawn(GL_TRIANGLES, 7), (V{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(Drawn(GL_LINES, 5), (V{0, 1, 2, 3}));
    EXPECT_EQ(Drawn(GL_LINE_LOOP, 3), (V{0, 1, 1, 2, 2, 0}));
    EXPECT_EQ(Drawn(GL_LINE_STRIP, 3), (V{0, 1, 1, 2}));
    EXPECT_EQ(Drawn(GL_LINE_LOOP, 1), V{});
}

// One draw per run of the same kind, in the order asked for; every change of
// state sends what came before it first.
TEST_F(GlOneLayer, BatchesInTheProgramsOrder) {
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (GLenum mode : {GL_POLYGON, GL_TRIANGLE_FAN, GL_LINE_LOOP, GL_LINES, GL_QUADS}) {
        glBegin(mode);
        for (int i = 0; i < 4; ++i)
            glVertex4d(i, 0, 0, 1);
        glEnd();
    }
    glEnable(GL_DEPTH_TEST);
    glBegin(GL_TRIANGLES);
    for (int i = 0; i < 3; ++i)
        glVertex4d(i, 0, 0, 1);
    glEnd();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, 1200, 900);
    gl1web::Flush();
    gl1web::Flush(); // nothing left: no empty draw
    const std::vector<std::string> expected = {
        "clearColor 0.000000",
        "clear 16640",
        "triangles 12", // the polygon's 2 and the fan's 2
        "lines 12",     // the loop's 4 and the lines' 2
        "triangles 6",  // the quad
        "enable 2929",
        "triangles 3",
        "blend 770 771",
        "viewport 0 0 1200 900",
    };
    EXPECT_EQ(calls, expected);
}

// Texturing and lighting change nothing in the picture and reach no backend.
TEST_F(GlOneLayer, OnlyDepthTestAndBlendingAreSwitched) {
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    EXPECT_EQ(calls, (std::vector<std::string>{"enable 3042", "disable 2929"}));
}

TEST_F(GlOneLayer, ColourAppliesToTheVerticesAfterIt) {
    glBegin(GL_TRIANGLES);
    glColor3d(1, 0.5, 0);
    glVertex4d(0, 0, 0, 1);
    glColor3d(2, -1, 0.25); // clamped to 0..1
    glVertex4d(1, 0, 0, 1);
    glVertex4d(2, 0, 0, 1);
    glEnd();
    gl1web::Flush();
    ASSERT_EQ(draws.size(), 1u);
    const auto& v = draws[0];
    EXPECT_EQ(v[0].r, 1.0f);
    EXPECT_EQ(v[0].g, 0.5f);
    EXPECT_EQ(v[0].a, 1.0f);
    EXPECT_EQ(v[1].r, 1.0f);
    EXPECT_EQ(v[1].g, 0.0f);
    EXPECT_EQ(v[1].b, 0.25f);
    EXPECT_EQ(v[2].b, 0.25f);
}

// The program's view: gluPerspective(30, 1, 1, 5), then gluLookAt from
// (0, 0, 3) at the origin, on the projection matrix.
void ProgramView() {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(30, 1, 1, 5);
    gluLookAt(0, 0, 3, 0, 0, 0, 0, 1, 0);
}

TEST_F(GlOneLayer, PerspectiveAsGluBuildsIt) {
    glMatrixMode(GL_PROJECTION);
    gluPerspective(30, 1, 1, 5);
    double m[16];
    gl1web::CurrentTransform(m);
    const double f = 1 / std::tan(15 * 3.14159265358979323846 / 180);
    const double expected[16] = {f, 0, 0, 0, 0, f, 0, 0, 0, 0, -1.5, -1, 0, 0, -2.5, 0};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m[i], expected[i], 1e-12) << i;
}

// Where the program's points land: the origin in the middle, the overlay's
// edge (27 tan 15 degrees to the side, at depth 3, w = 10) at the edge, the
// near and far planes 10 and 50 units in front of the eye at 30.
TEST_F(GlOneLayer, TheProgramsPointsLandWhereItDrawsThem) {
    ProgramView();
    const double half = 27 * std::tan(15 * 3.14159265358979323846 / 180);
    auto ndc = [](double x, double y, double z) {
        glBegin(GL_LINES); // the point twice, as a line
        glVertex4d(x, y, z, 10);
        glVertex4d(x, y, z, 10);
        glEnd();
        draws.clear();
        gl1web::Flush();
        const gl1web::Vertex v = draws.at(0).at(0);
        return std::vector<double>{v.x / v.w, v.y / v.w, v.z / v.w};
    };
    const auto centre = ndc(0, 0, 0);
    EXPECT_NEAR(centre[0], 0, 1e-7);
    EXPECT_NEAR(centre[1], 0, 1e-7);
    EXPECT_NEAR(ndc(half, 0, 3)[0], 1, 1e-6);
    EXPECT_NEAR(ndc(0, -half, 3)[1], -1, 1e-6);
    EXPECT_NEAR(ndc(0, 0, 20)[2], -1, 1e-6);
    EXPECT_NEAR(ndc(0, 0, -20)[2], 1, 1e-6);
}

// GL ignores matrix and state calls between glBegin and glEnd.
TEST_F(GlOneLayer, CallsBetweenBeginAndEndAreIgnored) {
    ProgramView();
    double before[16], after[16];
    gl1web::CurrentTransform(before);
    glBegin(GL_LINES);
    glLoadIdentity();
    gluPerspective(60, 2, 1, 10);
    glEnable(GL_BLEND);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnd();
    gl1web::CurrentTransform(after);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(before[i], after[i]) << i;
    EXPECT_TRUE(calls.empty());
}

} // namespace
