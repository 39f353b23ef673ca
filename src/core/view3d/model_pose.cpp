#include "core/view3d/model_pose.h"

#include <glm/ext/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

namespace zqx {

glm::mat4 AxisRotation(int axisCode, double degrees) {
    static constexpr float kAxes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    if (axisCode < 0 || axisCode > 5) {
        return glm::mat4(1.0f);
    }
    const int axis = axisCode % 3;
    const double angle = axisCode >= 3 ? -degrees : degrees;
    return glm::rotate(glm::mat4(1.0f), static_cast<float>(glm::radians(angle)),
                       glm::vec3(kAxes[axis][0], kAxes[axis][1], kAxes[axis][2]));
}

}  // namespace zqx
