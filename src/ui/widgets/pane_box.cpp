/*
 * A pane box reports left presses that reach it, while an inner box ignores presses so they travel
 * on to its pane.
 */
#include "ui/widgets/pane_box.h"

#include <QMouseEvent>

namespace zqx {

void PaneBox::mousePressEvent(QMouseEvent* event) {
    QGroupBox::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        emit Clicked();
    }
}

void InnerGroupBox::mousePressEvent(QMouseEvent* event) {
    event->ignore();
}

}  // namespace zqx
