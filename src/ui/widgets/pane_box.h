#pragma once

// A pane of the main window (Pose Editor, Motion Editor, Scenario Editor): a group box that
// reports a left click anywhere inside it that no enabled control took (its background, its
// labels, its disabled controls), so the main window can select the pane's editing mode. A
// timeline canvas reports its presses itself.

#include <QGroupBox>

namespace zqx {

class PaneBox : public QGroupBox {
    Q_OBJECT

public:
    explicit PaneBox(QWidget* parent = nullptr) : QGroupBox(parent) {}

signals:
    void Clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// A group box inside a pane (the "Control" box of the pose editor) that passes clicks on to
// the pane around it.
class InnerGroupBox : public QGroupBox {
    Q_OBJECT

public:
    explicit InnerGroupBox(QWidget* parent = nullptr) : QGroupBox(parent) {}

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace zqx
