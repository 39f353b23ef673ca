/*
 * Checks the 3D view's camera and pose arithmetic. View buttons map to preset poses, which mirror
 * flags can swap, and ResetView puts a ViewState back on a preset. ViewState keeps the camera
 * offsets, the camera point derived from them and the model's root pose. ApplyMouseTick changes
 * that state once per mouse tick in a rotate, a move and a zoom block, each chosen by its button
 * setting and scaled by its speed and reverse factor. The view, projection and light values feed
 * the drawing.
 */
#include "core/view3d/view_control.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <glm/ext/matrix_transform.hpp>
#include <glm/vec4.hpp>

#include "core/view3d/model_pose.h"
#include "support/matrix_near.h"

namespace zqx {
namespace {

using test::ExpectMatrixNear;
using test::ExpectVectorNear;

// Multiplies with w = 1 so that the translation of the matrix counts.
glm::vec3 Turned(const glm::mat4& m, glm::vec3 p) {
    return glm::vec3(m * glm::vec4(p, 1.0f));
}

// Camera point 3, 4, 5, with axis factors given per test.
tagMODELSETTINGDATA Setting(int xax = 1, int yax = 1, int zax = 1) {
    tagMODELSETTINGDATA s;
    s.XAX = xax;
    s.YAX = yax;
    s.ZAX = zax;
    s.XPS = 3;
    s.YPS = 4;
    s.ZPS = 5;
    return s;
}

// With all three mirror flags at -1 the buttons pair up differently, for example button 1 gives
// preset 5 instead of 0. Buttons outside 1..6 give -1.
TEST(ViewControlTest, ViewButtonsChooseTheirPresetsAndTheMirrorFlagsSwapThem) {
    const struct {
        int button;
        int plain;
        int mirrored;
    } cases[] = {{1, 0, 5}, {2, 2, 1}, {3, 1, 2}, {4, 4, 3}, {5, 3, 4}, {6, 5, 0}};
    tagMODELSETTINGDATA plain;
    tagMODELSETTINGDATA mirrored;
    mirrored.CXA = mirrored.CYA = mirrored.CZA = -1;
    tagMODELSETTINGDATA other;
    other.CXA = other.CYA = other.CZA = 1;  // only -1 mirrors
    for (const auto& c : cases) {
        EXPECT_EQ(ViewPresetOfButton(c.button, plain), c.plain) << c.button;
        EXPECT_EQ(ViewPresetOfButton(c.button, other), c.plain) << c.button;
        EXPECT_EQ(ViewPresetOfButton(c.button, mirrored), c.mirrored) << c.button;
    }
    EXPECT_EQ(ViewPresetOfButton(0, plain), -1);
    EXPECT_EQ(ViewPresetOfButton(7, plain), -1);
}

TEST(ViewControlTest, PresetsTurnAboutXFirstThenAboutY) {
    tagMODELSETTINGDATA s;
    s.XAG = 90;
    s.YAG = 90;
    // X first: +Z goes to -Y, which Y leaves alone; the other order would give +X.
    ExpectVectorNear(Turned(RootPresetPose(0, s), {0, 0, 1}), {0, -1, 0});

    const struct {
        int preset;
        float ax;
        float ay;
    } turns[] = {{0, 0, 0}, {1, 0, -90}, {2, 0, 90}, {3, -90, 0}, {4, 90, 0}, {5, 0, 180}};
    s.XAG = 10;
    s.YAG = -20;
    for (const auto& t : turns) {
        // Axis 1 is Y and axis 0 is X; the Y turn is on the left, so X applies first. Each preset
        // adds its own turn to XAG and YAG.
        const glm::mat4 expected = AxisRotation(1, -20 + t.ay) * AxisRotation(0, 10 + t.ax);
        SCOPED_TRACE(t.preset);
        ExpectMatrixNear(RootPresetPose(t.preset, s), expected);
    }
    // Presets outside 0..5 give the identity pose.
    ExpectMatrixNear(RootPresetPose(6, s), glm::mat4(1.0f));
    ExpectMatrixNear(RootPresetPose(-1, s), glm::mat4(1.0f));
}

TEST(ViewControlTest, ResettingTheViewClearsTheOffsetsAndPlacesTheCameraAtTheStart) {
    const tagMODELSETTINGDATA s = Setting(-1, -1, -1);
    ViewState view;
    view.camera = {7.0f, -2.0f, 11.0f};
    view.rootPose = AxisRotation(0, 33);
    ResetView(view, 2, s);
    EXPECT_EQ(view.camera, CameraOffsets{});
    // With zero offsets the camera point is XPS, YPS, ZPS, whatever the axis factors.
    ExpectVectorNear(view.cameraPoint, {3, 4, 5});
    ExpectMatrixNear(view.rootPose, RootPresetPose(2, s));

    // The camera point scales each offset by its axis factor.
    ExpectVectorNear(CameraPoint({1.5f, 2.0f, -4.0f}, Setting(-1, 2, 1)), {1.5f, 8.0f, 1.0f});
}

TEST(ViewControlTest, TheCameraLooksAlongPlusZFromInFrontOfTheCameraPoint) {
    const glm::mat4 view = ViewMatrix({3.0f, 4.0f, 5.0f});
    // eye (-3, 24, -55) is the origin of the view, the look-at point (-3, 24, 0) straight ahead.
    ExpectVectorNear(Turned(view, {-3, 24, -55}), {0, 0, 0});
    ExpectVectorNear(Turned(view, {-3, 24, 0}), {0, 0, 55});
    ExpectVectorNear(Turned(view, {-2, 25, -55}), {1, 1, 0});  // +X to the right, +Y up

    // Depth runs from -1 at the near plane to +1 at the far plane.
    const glm::mat4 projection = ProjectionMatrix(2.0f);
    const auto depth = [&](float z) {
        const glm::vec4 p = projection * glm::vec4(0, 0, z, 1);
        return p.z / p.w;
    };
    EXPECT_NEAR(depth(kCameraNear), -1.0f, 1e-5f);
    EXPECT_NEAR(depth(kCameraFar), 1.0f, 1e-4f);
    EXPECT_NEAR(projection[1][1], 1.0f / std::tan(kCameraFieldOfView / 2), 1e-5f);
    // Aspect 2 halves the horizontal scale against the vertical one.
    EXPECT_NEAR(projection[0][0], projection[1][1] / 2.0f, 1e-5f);
    // A window without height: square rather than a division by zero.
    for (const float aspect : {0.0f, -1.0f, std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::quiet_NaN()}) {
        ExpectMatrixNear(ProjectionMatrix(aspect), ProjectionMatrix(1.0f));
    }
    ExpectVectorNear(LightDirection(), {0, 0, 1});
}

// Button choices used in these tests: 0 is the left button, 1 the right, 2 both.
Mouse3DSettings Mouse(int rotate, int pan, int zoom) {
    Mouse3DSettings m;
    m.rotateSpeed = 5;
    m.panSpeed = 20;
    m.zoomSpeed = 30;
    m.rotateButton = rotate;
    m.panButton = pan;
    m.zoomButton = zoom;
    return m;
}

// A ticked "Reverse" box is stored as -1 and read back as the factor -1; the shipped value 1 and
// any other stored value leave the direction as it is.
TEST(ViewControlTest, ReverseSettingsAreStoredAsFactors) {
    EXPECT_EQ(StoredReverse(true), -1);
    EXPECT_EQ(StoredReverse(false), 1);
    // Stored values other than -1 read back as factor 1.
    EXPECT_EQ(ReverseFactor(StoredReverse(true)), -1);
    EXPECT_EQ(ReverseFactor(StoredReverse(false)), 1);
    EXPECT_EQ(ReverseFactor(0), 1);
    EXPECT_EQ(ReverseFactor(2), 1);
}

// Turns come in whole degrees and the remainder of a tick is dropped: dx 1 at speed 5 turns
// nothing. Positive dy turns negatively about X and positive dx negatively about Y. XAX flips the
// dx turn, YAX flips the dy turn, and the reverse factor flips both.
TEST(ViewControlTest, DraggingTurnsTheRootByWholeDegreesPerTick) {
    const struct {
        const char* what;
        int dx, dy, xax, yax, reverse;
        float aboutX, aboutY;
    } cases[] = {
        {"dy 3 at speed 5", 0, 3, 1, 1, 1, -1, 0},
        {"a short move does not turn", 1, 1, 1, 1, 1, 0, 0},
        {"dx turns about Y", 4, 0, 1, 1, 1, 0, -2},
        {"XAX -1 turns the other way", 4, 0, -1, 1, 1, 0, 2},
        {"YAX -1", 0, 3, 1, -1, 1, 1, 0},
        {"reversed", 4, -6, 1, 1, -1, -3, 2},
        {"stored 1 is no reverse", 4, 0, 1, 1, 0, 0, -2},
    };
    for (const auto& c : cases) {
        ViewState view;
        Mouse3DSettings mouse = Mouse(0, 1, 1);
        // Case value 0 stands for a stored 1, which means no reverse.
        mouse.rotateReverse = c.reverse == 0 ? 1 : c.reverse;
        const MouseTickResult r =
            ApplyMouseTick(view, {c.dx, c.dy, 0, true, false}, mouse, Setting(c.xax, c.yax));
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(r.rotated);
        EXPECT_FALSE(r.moved);
        ExpectMatrixNear(view.rootPose, AxisRotation(1, c.aboutY) * AxisRotation(0, c.aboutX));
    }

    // Each tick turns the pose it finds: about X, then about Y, after what was there.
    ViewState view;
    // The new turns are multiplied on the left of the existing Z turn: dx 4 gives -2 about Y and
    // dy 3 gives -1 about X.
    view.rootPose = AxisRotation(2, 30);
    ApplyMouseTick(view, {4, 3, 0, true, false}, Mouse(0, 1, 1), Setting());
    ExpectMatrixNear(view.rootPose,
                     AxisRotation(1, -2) * AxisRotation(0, -1) * AxisRotation(2, 30));
}

// All three choices on the left button, so one left-button tick runs every block. The dx 2 turn
// about Y is flipped to -1 by XAX 1, and the dy 3 turn about X is flipped to +1 by YAX -1.
TEST(ViewControlTest, WithEveryChoiceOnTheLeftButtonALeftDragRotatesMovesAndZooms) {
    ViewState view;
    Mouse3DSettings mouse = Mouse(0, 0, 0);
    const tagMODELSETTINGDATA s = Setting(1, -1, 2);
    const MouseTickResult r = ApplyMouseTick(view, {2, 3, 1, true, false}, mouse, s);
    EXPECT_TRUE(r.rotated);
    EXPECT_TRUE(r.moved);
    EXPECT_TRUE(r.zoomed);
    EXPECT_TRUE(r.cameraPlaced);
    ExpectMatrixNear(view.rootPose, AxisRotation(1, -1) * AxisRotation(0, 1));
    EXPECT_NEAR(view.camera.x, -0.4f, 1e-5f);  // -2 * 20 / 100
    EXPECT_NEAR(view.camera.y, -0.6f, 1e-5f);
    // wheel in the rotate and the move block, -0.3 each, then (-2 - 3) * 30 / 100
    EXPECT_NEAR(view.camera.z, -2.1f, 1e-5f);
    // Point = base + factor * offset: 3 + (-0.4), 4 + (-1)(-0.6), 5 + 2(-2.1).
    ExpectVectorNear(view.cameraPoint, {3 - 0.4f, 4 + 0.6f, 5 - 4.2f});

    // The reverse factors turn each block's direction.
    ViewState reversed;
    // Only the move and zoom factors are reversed, yet z flips entirely to 2.1, wheel parts
    // included.
    mouse.panReverse = -1;
    mouse.zoomReverse = -1;
    ApplyMouseTick(reversed, {2, 3, 1, true, false}, mouse, s);
    EXPECT_NEAR(reversed.camera.x, 0.4f, 1e-5f);
    EXPECT_NEAR(reversed.camera.z, 2.1f, 1e-5f);
}

// With both buttons held, only the block set to both runs; the left-only and right-only blocks
// stay idle. When nothing runs, the state is left untouched.
TEST(ViewControlTest, EachBlockRunsOnlyForItsOwnButtons) {
    const struct {
        bool left, right;
        bool rotated, moved, zoomed;
    } cases[] = {
        // rotate on the left button, move on the right, zoom on both
        {true, false, true, false, false},
        {false, true, false, true, false},
        {true, true, false, false, true},
        {false, false, false, false, false},
    };
    for (const auto& c : cases) {
        ViewState view;
        const ViewState before = view;
        const MouseTickResult r =
            ApplyMouseTick(view, {5, 5, 2, c.left, c.right}, Mouse(0, 1, 2), Setting());
        SCOPED_TRACE(testing::Message() << c.left << c.right);
        EXPECT_EQ(r.rotated, c.rotated);
        EXPECT_EQ(r.moved, c.moved);
        EXPECT_EQ(r.zoomed, c.zoomed);
        EXPECT_EQ(r.cameraPlaced, c.rotated || c.moved || c.zoomed);
        if (!r.cameraPlaced) {
            EXPECT_EQ(view, before);
        }
    }
    // Choice 3 matches no combination of buttons.
    EXPECT_FALSE(ButtonChoiceMatches(3, true, true));
}

}  // namespace
}  // namespace zqx
