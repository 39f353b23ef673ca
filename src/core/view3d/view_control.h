#pragma once

// How the user looks at the 3D model: the six preset orientations of the "root" frame (with the
// setting's mirror flags), the camera (offsets accumulated from the mouse, view and projection
// matrices, the light), and the mouse blocks that turn, move and zoom once per 100 ms tick.
// Pure functions over a ViewState that the 3D window owns.
//
// Matrices follow GLM's column-vector convention; a product the system writes in row-vector
// order, A × B, is B * A here. The view is left-handed like the model files (+Z into the
// screen); the projection maps depth to OpenGL's -1..1.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "core/model/init_data.h"
#include "core/view3d/model_setting.h"

namespace zqx {

inline constexpr int kViewPresetCount = 6;
// Camera: field of view, near and far planes.
inline constexpr float kCameraFieldOfView = 0.785398f;
inline constexpr float kCameraNear = 1.0f;
inline constexpr float kCameraFar = 1000.0f;

struct CameraOffsets {
    float x = 0.0f;  // camX
    float y = 0.0f;  // camY
    float z = 0.0f;  // camZ

    bool operator==(const CameraOffsets&) const = default;
};

struct ViewState {
    glm::mat4 rootPose{1.0f};  // the "root" frame's pose matrix
    CameraOffsets camera;
    glm::vec3 cameraPoint{0.0f};  // where the camera was last placed

    bool operator==(const ViewState&) const = default;
};

// The preset (0..5) a view button (1..6) chooses, with the setting's mirror flags; -1 for
// another button.
int ViewPresetOfButton(int button, const tagMODELSETTINGDATA& setting);
// The root pose of a preset: RotationX(XAG + ax) × RotationY(YAG + ay); the identity for a
// preset outside 0..5.
glm::mat4 RootPresetPose(int preset, const tagMODELSETTINGDATA& setting);
// A view button or the load: root pose := the preset's, offsets := 0, camera at the start point.
void ResetView(ViewState& view, int preset, const tagMODELSETTINGDATA& setting);

// The camera point of the offsets: (XAX·camX + XPS, YAX·camY + YPS, ZAX·camZ + ZPS).
glm::vec3 CameraPoint(const CameraOffsets& offsets, const tagMODELSETTINGDATA& setting);
// For a camera point (x, y, z): eye (-x, y + 20, z - 60), look-at (-x, y + 20, 0), up +Y.
glm::mat4 ViewMatrix(const glm::vec3& cameraPoint);
glm::mat4 ProjectionMatrix(float aspect);
// The direction of the one white light: (0, 0, 1).
glm::vec3 LightDirection();

// The factor of a stored reverse setting: -1 when it is -1, else +1.
int ReverseFactor(int stored);
// The stored reverse setting of a "Reverse" box: -1 when ticked, else +1.
int StoredReverse(bool reversed);

// The mouse as read once per tick: relative movement since the last tick and the buttons now.
struct MouseTick {
    int dx = 0;
    int dy = 0;
    int dz = 0;  // wheel
    bool left = false;
    bool right = false;
};

// Whether a button choice (0 left alone, 1 right alone, 2 both) matches the buttons now down.
bool ButtonChoiceMatches(int choice, bool left, bool right);

// What one tick's mouse blocks did.
struct MouseTickResult {
    bool rotated = false;
    bool moved = false;
    bool zoomed = false;
    bool cameraPlaced = false;
};

// The rotate, move and zoom blocks of one tick (each when its button choice matches), applied
// to the view: rotate turns the root pose by trunc(-(dy·YAX)·speed/10)·reverse degrees about X
// and then trunc(-(dx·XAX)·speed/10)·reverse about Y and zooms by the wheel; move shifts camX,
// camY by -d·speed/100·reverse and zooms by the wheel; zoom moves camZ by (-dx - dy)·speed/100.
MouseTickResult ApplyMouseTick(ViewState& view, const MouseTick& mouse,
                               const Mouse3DSettings& mouseSettings,
                               const tagMODELSETTINGDATA& setting);

}  // namespace zqx
