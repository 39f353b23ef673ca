/*
 * Turns the model setting and the mouse input into the model root's orientation, the camera point,
 * and the view and projection matrices. A ViewState holds rootPose, the camera offsets and
 * cameraPoint. ResetView and ApplyMouseTick change rootPose or the offsets and then recompute
 * cameraPoint from the offsets through CameraPoint, scaled by the setting's factors. Rotation
 * multiplies onto rootPose, while pan and zoom add to the offsets. The view and projection are
 * left-handed.
 */
#include "core/view3d/view_control.h"

#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace zqx {

namespace {

// The turns (ax, ay) in degrees that each preset adds to the start orientation.
constexpr int kPresetTurns[kViewPresetCount][2] = {{0, 0},   {0, -90}, {0, 90},
                                                   {-90, 0}, {90, 0},  {0, 180}};

constexpr float kEyeRise = 20.0f;  // the eye and the look-at point are raised by this much
constexpr float kEyeBack = 60.0f;  // and the eye stands this far in front of the camera point

glm::mat4 RotationX(double degrees) {
    return glm::rotate(glm::mat4(1.0f), static_cast<float>(glm::radians(degrees)),
                       glm::vec3(1.0f, 0.0f, 0.0f));
}

glm::mat4 RotationY(double degrees) {
    return glm::rotate(glm::mat4(1.0f), static_cast<float>(glm::radians(degrees)),
                       glm::vec3(0.0f, 1.0f, 0.0f));
}

// speed · d / divisor · reverse, the step a block adds to a camera offset.
float CameraStep(double d, int speed, int divisor, int reverse) {
    // For d = -5, speed 20, divisor 100 and reverse -1: -5 * 20 / 100 * -1 = 1.0.
    return static_cast<float>(d * speed / divisor * ReverseFactor(reverse));
}

}  // namespace

int ReverseFactor(int stored) {
    // Any stored value other than -1, 0 included, means not reversed.
    return stored == -1 ? -1 : 1;
}

int StoredReverse(bool reversed) {
    return reversed ? -1 : 1;
}

// The match is exact: choice 0 (left only) does not fire while both buttons are held.
bool ButtonChoiceMatches(int choice, bool left, bool right) {
    switch (choice) {
        case 0:
            return left && !right;
        case 1:
            return right && !left;
        case 2:
            return left && right;
        default:
            return false;
    }
}

int ViewPresetOfButton(int button, const tagMODELSETTINGDATA& setting) {
    const bool mirrorX = setting.CXA == -1;
    const bool mirrorY = setting.CYA == -1;
    const bool mirrorZ = setting.CZA == -1;
    // Buttons 1..6 map to the presets in pairs; a mirror flag of -1 swaps its axis's pair, so CXA
    // = -1 makes button 2 give preset 1 instead of 2.
    switch (button) {
        case 1:
            return mirrorZ ? 5 : 0;
        case 2:
            return mirrorX ? 1 : 2;
        case 3:
            return mirrorX ? 2 : 1;
        case 4:
            return mirrorY ? 3 : 4;
        case 5:
            return mirrorY ? 4 : 3;
        case 6:
            return mirrorZ ? 0 : 5;
        default:
            return -1;
    }
}

glm::mat4 RootPresetPose(int preset, const tagMODELSETTINGDATA& setting) {
    // A preset outside 0..5 gives the identity.
    if (preset < 0 || preset >= kViewPresetCount) {
        return glm::mat4(1.0f);
    }
    // With XAG 10, YAG 0 and preset 2, ax = 10 and ay = 90.
    const double ax = static_cast<double>(setting.XAG) + kPresetTurns[preset][0];
    const double ay = static_cast<double>(setting.YAG) + kPresetTurns[preset][1];
    // RotationX × RotationY: X first, then Y.
    return RotationY(ay) * RotationX(ax);
}

void ResetView(ViewState& view, int preset, const tagMODELSETTINGDATA& setting) {
    view.rootPose = RootPresetPose(preset, setting);
    // With zero offsets, the camera point is exactly (XPS, YPS, ZPS).
    view.camera = CameraOffsets{};
    view.cameraPoint = CameraPoint(view.camera, setting);
}

glm::vec3 CameraPoint(const CameraOffsets& offsets, const tagMODELSETTINGDATA& setting) {
    // Each axis is factor × offset + start point; XAX 2, offset x 3 and XPS 1 give x = 7.
    return glm::vec3(static_cast<float>(setting.XAX) * offsets.x + static_cast<float>(setting.XPS),
                     static_cast<float>(setting.YAX) * offsets.y + static_cast<float>(setting.YPS),
                     static_cast<float>(setting.ZAX) * offsets.z + static_cast<float>(setting.ZPS));
}

glm::mat4 ViewMatrix(const glm::vec3& cameraPoint) {
    // Eye and look-at point share x and y, so the view looks straight along +Z; camera point (5,
    // 0, 10) gives eye (-5, 20, -50) and look-at point (-5, 20, 0).
    const glm::vec3 eye(-cameraPoint.x, cameraPoint.y + kEyeRise, cameraPoint.z - kEyeBack);
    const glm::vec3 at(-cameraPoint.x, cameraPoint.y + kEyeRise, 0.0f);
    return glm::lookAtLH(eye, at, glm::vec3(0.0f, 1.0f, 0.0f));
}

glm::mat4 ProjectionMatrix(float aspect) {
    // A window of no height or width has no aspect of its own: draw square rather than divide
    // by zero.
    if (!std::isfinite(aspect) || aspect <= 0.0f) {
        aspect = 1.0f;
    }
    return glm::perspectiveLH_NO(kCameraFieldOfView, aspect, kCameraNear, kCameraFar);
}

glm::vec3 LightDirection() {
    // The vector is already of unit length, so the light points along +Z.
    return glm::normalize(glm::vec3(0.0f, 0.0f, 1.0f));
}

MouseTickResult ApplyMouseTick(ViewState& view, const MouseTick& mouse,
                               const Mouse3DSettings& mouseSettings,
                               const tagMODELSETTINGDATA& setting) {
    MouseTickResult result;
    // Each action that moves the camera calls this, so cameraPoint always matches the offsets.
    const auto place = [&] {
        view.cameraPoint = CameraPoint(view.camera, setting);
        result.cameraPlaced = true;
    };
    // The wheel zooms only while a rotate or pan drag is active, and dz is negated.
    const auto wheelZoom = [&] {
        view.camera.z += CameraStep(-static_cast<double>(mouse.dz), mouseSettings.zoomSpeed, 100,
                                    mouseSettings.zoomReverse);
    };

    if (ButtonChoiceMatches(mouseSettings.rotateButton, mouse.left, mouse.right)) {
        const int reverse = ReverseFactor(mouseSettings.rotateReverse);
        // With dy 3, YAX 2 and speed 5: -(3 × 2) × 5 / 10 = -3, truncated to -3, then 3 when
        // reversed; moves under one degree turn nothing.
        const double a = std::trunc(-(static_cast<double>(mouse.dy) * setting.YAX) *
                                    mouseSettings.rotateSpeed / 10.0) *
                         reverse;
        const double b = std::trunc(-(static_cast<double>(mouse.dx) * setting.XAX) *
                                    mouseSettings.rotateSpeed / 10.0) *
                         reverse;
        // root × RotationX(a) × RotationY(b)
        view.rootPose = RotationY(b) * RotationX(a) * view.rootPose;
        wheelZoom();
        place();
        result.rotated = true;
    }
    // The three checks are independent, so actions that share a button choice all apply in one
    // tick, and rotate and pan each add the wheel zoom.
    if (ButtonChoiceMatches(mouseSettings.panButton, mouse.left, mouse.right)) {
        view.camera.x += CameraStep(-static_cast<double>(mouse.dx), mouseSettings.panSpeed, 100,
                                    mouseSettings.panReverse);
        view.camera.y += CameraStep(-static_cast<double>(mouse.dy), mouseSettings.panSpeed, 100,
                                    mouseSettings.panReverse);
        wheelZoom();
        place();
        result.moved = true;
    }
    if (ButtonChoiceMatches(mouseSettings.zoomButton, mouse.left, mouse.right)) {
        // The zoom drag uses both axes: dx 2 and dy 3 give d = -5.
        view.camera.z += CameraStep(-static_cast<double>(mouse.dx) - mouse.dy,
                                    mouseSettings.zoomSpeed, 100, mouseSettings.zoomReverse);
        place();
        result.zoomed = true;
    }
    return result;
}

}  // namespace zqx
