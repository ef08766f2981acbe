// The window layer's arithmetic, without a window: GLFW 3 keys turned into
// version-2 codes and back, GLFW 3 key actions turned into version-2 ones
// with and without key repeat, the virtual cursor that the program sees
// while the system cursor is disabled, and where the picture goes in a window
// of another size than the program's own.
#include "glfw2_desktop.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace {

using glfw2::detail::ActionFromGlfw3;
using glfw2::detail::KeyFromGlfw3;
using glfw2::detail::KeyToGlfw3;
using glfw2::detail::Letterbox;
using glfw2::detail::PixelScale;
using glfw2::detail::VirtualCursor;

TEST(Glfw2Numbers, AreTheVersionTwoOnes) {
    EXPECT_EQ(V2Release, 0);
    EXPECT_EQ(V2Press, 1);
    EXPECT_EQ(V2KeyEsc, 257);
    EXPECT_EQ(V2KeyUp, 283);
    EXPECT_EQ(V2KeyDown, 284);
    EXPECT_EQ(V2KeyLeft, 285);
    EXPECT_EQ(V2KeyRight, 286);
}

// --- Keys --------------------------------------------------------------------------

struct KeyCase {
    const char* name;
    int key3; // GLFW 3
    int key2; // version 2, -1 when not delivered
};

const KeyCase KeyCases[] = {
    {"Escape", GLFW_KEY_ESCAPE, V2KeyEsc},
    {"Up", GLFW_KEY_UP, V2KeyUp},
    {"Down", GLFW_KEY_DOWN, V2KeyDown},
    {"Left", GLFW_KEY_LEFT, V2KeyLeft},
    {"Right", GLFW_KEY_RIGHT, V2KeyRight},
    {"A", GLFW_KEY_A, 'A'},
    {"B", GLFW_KEY_B, 'B'},
    {"D", GLFW_KEY_D, 'D'},
    {"E", GLFW_KEY_E, 'E'},
    {"Q", GLFW_KEY_Q, 'Q'},
    {"S", GLFW_KEY_S, 'S'},
    {"W", GLFW_KEY_W, 'W'},
    {"Z", GLFW_KEY_Z, 'Z'},
    {"Digit0", GLFW_KEY_0, '0'},
    {"Digit9", GLFW_KEY_9, '9'},
    {"Space", GLFW_KEY_SPACE, ' '},
    {"Comma", GLFW_KEY_COMMA, ','},
    // GLFW 3 keys whose numbers are version-2 codes of other keys: Enter is
    // 257 (Escape), Print Screen 283 (Up), Pause 284 (Down).
    {"Enter", GLFW_KEY_ENTER, -1},
    {"PrintScreen", GLFW_KEY_PRINT_SCREEN, -1},
    {"Pause", GLFW_KEY_PAUSE, -1},
    {"F1", GLFW_KEY_F1, -1},
    {"F12", GLFW_KEY_F12, -1},
    {"Tab", GLFW_KEY_TAB, -1},
    {"LeftShift", GLFW_KEY_LEFT_SHIFT, -1},
    {"Keypad0", GLFW_KEY_KP_0, -1},
    {"Unknown", GLFW_KEY_UNKNOWN, -1},
};

class KeyTranslation : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTranslation, GivesTheVersionTwoCode) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(KeyFromGlfw3(c.key3), c.key2);
}

TEST_P(KeyTranslation, BackTranslationFindsTheSameKey) {
    const KeyCase& c = GetParam();
    if (c.key2 < 0)
        return;
    EXPECT_EQ(KeyToGlfw3(c.key2), c.key3);
}

INSTANTIATE_TEST_SUITE_P(Glfw2, KeyTranslation, ::testing::ValuesIn(KeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Glfw2Keys, LowercaseLettersAskForTheirKey) {
    EXPECT_EQ(KeyToGlfw3('q'), GLFW_KEY_Q);
    EXPECT_EQ(KeyToGlfw3('a'), GLFW_KEY_A);
    EXPECT_EQ(KeyToGlfw3('z'), GLFW_KEY_Z);
}

TEST(Glfw2Keys, CodesWithoutAKeyGiveNone) {
    for (int key2 : {-1, 0, 31, 256, 282, 287, 300, 1000})
        EXPECT_EQ(KeyToGlfw3(key2), -1) << key2;
}

// --- Actions ----------------------------------------------------------------------

struct ActionCase {
    const char* name;
    int action3;
    bool repeat;
    int action2; // -1: dropped
};

const ActionCase ActionCases[] = {
    {"PressWithRepeat", GLFW_PRESS, true, V2Press},
    {"PressWithoutRepeat", GLFW_PRESS, false, V2Press},
    {"ReleaseWithRepeat", GLFW_RELEASE, true, V2Release},
    {"ReleaseWithoutRepeat", GLFW_RELEASE, false, V2Release},
    {"RepeatWithRepeat", GLFW_REPEAT, true, V2Press},
    {"RepeatWithoutRepeat", GLFW_REPEAT, false, -1},
    {"Unknown", 7, true, -1},
};

class ActionTranslation : public ::testing::TestWithParam<ActionCase> {};

TEST_P(ActionTranslation, FollowsTheKeyRepeatMode) {
    const ActionCase& c = GetParam();
    EXPECT_EQ(ActionFromGlfw3(c.action3, c.repeat), c.action2);
}

INSTANTIATE_TEST_SUITE_P(Glfw2, ActionTranslation, ::testing::ValuesIn(ActionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The virtual cursor -------------------------------------------------------------

class VirtualCursorBase : public ::testing::TestWithParam<std::pair<double, double>> {};

TEST_P(VirtualCursorBase, StartsAtTheTopLeftAndFollowsMotion) {
    const auto [baseX, baseY] = GetParam();
    VirtualCursor cursor;
    cursor.Move(baseX + 33, baseY - 17); // motion before the reset is forgotten
    cursor.Reset(baseX, baseY);
    EXPECT_EQ(cursor.X(), 0);
    EXPECT_EQ(cursor.Y(), 0);

    cursor.Move(baseX + 10, baseY + 20);
    EXPECT_EQ(cursor.X(), 10);
    EXPECT_EQ(cursor.Y(), 20);
    cursor.Move(baseX + 4, baseY + 25);
    EXPECT_EQ(cursor.X(), 4);
    EXPECT_EQ(cursor.Y(), 25);
}

INSTANTIATE_TEST_SUITE_P(Glfw2, VirtualCursorBase,
                         ::testing::Values(std::make_pair(0.0, 0.0), std::make_pair(400.0, 300.0),
                                           std::make_pair(1919.5, 0.25),
                                           std::make_pair(-250.0, 5000.0)));

TEST(Glfw2Cursor, IsNotHeldByAnyWindow) {
    VirtualCursor cursor;
    cursor.Reset(512, 384);
    cursor.Move(512 - 30, 384 - 40);
    EXPECT_EQ(cursor.X(), -30);
    EXPECT_EQ(cursor.Y(), -40);
    // A captured pointer that GLFW keeps recentring still moves it on.
    for (int i = 0; i < 20; i++) {
        cursor.Resync(512, 384);
        cursor.Move(512 + 100, 384 + 50);
    }
    EXPECT_EQ(cursor.X(), 1970);
    EXPECT_EQ(cursor.Y(), 960);
}

TEST(Glfw2Cursor, ResyncTakesANewBaseWithoutMoving) {
    VirtualCursor cursor;
    cursor.Reset(100, 100);
    cursor.Move(150, 90);
    cursor.Resync(800, -300); // a warp of the system pointer
    EXPECT_EQ(cursor.X(), 50);
    EXPECT_EQ(cursor.Y(), -10);
    cursor.Move(801, -302);
    EXPECT_EQ(cursor.X(), 51);
    EXPECT_EQ(cursor.Y(), -12);
}

TEST(Glfw2Cursor, FractionsOfAPixelAddUp) {
    VirtualCursor cursor;
    cursor.Reset(10, 10);
    cursor.Move(10.5, 10.25);
    cursor.Move(11, 10.5);
    cursor.Move(11.5, 10.75);
    cursor.Move(12, 11);
    EXPECT_EQ(cursor.X(), 2);
    EXPECT_EQ(cursor.Y(), 1);
}

TEST(Glfw2Cursor, MovesInTheProgramsPixelsWhereTheWindowIsScaled) {
    VirtualCursor cursor;
    cursor.scale = 1.25; // 1024x768 shown on 1280x960 screen pixels
    cursor.Reset(640, 512);
    cursor.Move(640 + 10, 512 + 10); // 8 pixels of the program
    EXPECT_EQ(cursor.X(), 8);
    EXPECT_EQ(cursor.Y(), 8);
    cursor.Resync(640, 512);
    cursor.Move(640 + 3, 512 - 5); // 2.4 and -4: 10.4, 4
    EXPECT_EQ(cursor.X(), 10);
    EXPECT_EQ(cursor.Y(), 4);
    // The screen motion to a handle, rounded up to whole screen pixels,
    // lands on it: 109 pixels of the program need 137 screen pixels.
    VirtualCursor exact;
    exact.scale = 1.25;
    exact.Reset(0, 0);
    exact.Move(137, 579); // 463 * 1.25 = 578.75
    EXPECT_EQ(exact.X(), 109);
    EXPECT_EQ(exact.Y(), 463);
}

// --- The picture in a window of another size ---------------------------------------

struct LetterboxCase {
    const char* name;
    int frameWidth, frameHeight, ownWidth, ownHeight;
    glfw2::detail::Viewport expected;
    double scale; // of a window the frame buffer's size
};

const LetterboxCase LetterboxCases[] = {
    // At its own size the picture is the whole window, as without the layer.
    {"OwnWindow", 800, 600, 800, 600, {0, 0, 800, 600}, 1.0},
    {"OwnFullScreen", 1024, 768, 1024, 768, {0, 0, 1024, 768}, 1.0},
    // Maximised under a title bar on 1280x1024: narrower than 4:3, bars
    // above and below; sized wider than 4:3, bars left and right.
    {"Maximised", 1280, 1005, 800, 600, {0, 22, 1280, 960}, 1.6},
    {"ResizedWide", 1200, 700, 800, 600, {133, 0, 933, 700}, 700.0 / 600},
    // The full-screen build on a screen without its mode: bars above and below.
    {"FullScreenOn1280x1024", 1280, 1024, 1024, 768, {0, 32, 1280, 960}, 1.25},
    {"Exactly4to3", 1200, 900, 800, 600, {0, 0, 1200, 900}, 1.5},
    // Smaller than the program's own size.
    {"SmallerTall", 640, 600, 800, 600, {0, 60, 640, 480}, 0.8},
    {"OnePixelHigh", 800, 1, 800, 600, {399, 0, 1, 1}, 1.0 / 600},
};

class PictureInWindow : public ::testing::TestWithParam<LetterboxCase> {};

TEST_P(PictureInWindow, KeepsItsProportionsCentred) {
    const LetterboxCase& c = GetParam();
    const auto v = Letterbox(c.frameWidth, c.frameHeight, c.ownWidth, c.ownHeight);
    EXPECT_EQ(v.x, c.expected.x);
    EXPECT_EQ(v.y, c.expected.y);
    EXPECT_EQ(v.width, c.expected.width);
    EXPECT_EQ(v.height, c.expected.height);
    EXPECT_DOUBLE_EQ(PixelScale(c.frameWidth, c.frameHeight, c.ownWidth, c.ownHeight), c.scale);
}

INSTANTIATE_TEST_SUITE_P(Glfw2, PictureInWindow, ::testing::ValuesIn(LetterboxCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
