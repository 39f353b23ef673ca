#pragma once

// The picture at the top of the G-sensor window: a humanoid robot seen from the front with the
// sensor on its chest, and the sensor's three axes as arrows beside it, each in the colour of its
// column header (X blue, Y green, Z red) and labelled. Drawn in code at a fixed 550 x 380 pixels.

#include <QColor>
#include <QWidget>

namespace zqx {

// The colours of the axes and of the window's column headers.
inline const QColor kGSensorXColor{0, 0, 168};
inline const QColor kGSensorYColor{0, 168, 0};
inline const QColor kGSensorZColor{168, 0, 0};

class GSensorAxesPicture : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 550;
    static constexpr int kHeight = 380;

    explicit GSensorAxesPicture(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {kWidth, kHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace zqx
