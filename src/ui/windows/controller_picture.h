#pragma once

// The controller picture of the key assignment window: a vector drawing of the remote
// controller of each model ("HVD-J22", "HVD-J26") in a fixed 903 x 437 pixel area, with the
// places where the window puts the selector of each input and a thin leader line from each
// selector to its input. The window's selectors are children of the picture and are placed at
// ControllerSelectorRect; the picture only draws.

#include <QPointF>
#include <QRect>
#include <QWidget>

#include "core/windows/controller_keys.h"

namespace zqx {

inline constexpr int kControllerPictureWidth = 903;
inline constexpr int kControllerPictureHeight = 437;

// Dialog units of the window's layout in pixels (horizontal): the moves of the shoulder
// selectors are given in dialog units.
inline constexpr double kDialogUnitPixels = 1.5;
// On the "HVD-J26" the "L2" and "L1" selectors move this far to the left, "R1" and "R2" this
// far to the right (dialog units).
inline constexpr int kJ26LeftShoulderShift = 95;
inline constexpr int kJ26RightShoulderShift = 30;

// Dialog units as whole pixels.
int DialogUnitsToPixels(int units);

// Where the selector of an input index sits on the picture of the model.
QRect ControllerSelectorRect(ControllerModel model, int index);
// The centre of the input on the picture of the model.
QPointF ControllerInputPoint(ControllerModel model, int index);

class ControllerPicture : public QWidget {
    Q_OBJECT

public:
    explicit ControllerPicture(QWidget* parent = nullptr);

    ControllerModel Model() const { return m_model; }
    void SetModel(ControllerModel model);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ControllerModel m_model = ControllerModel::J22;
};

}  // namespace zqx
