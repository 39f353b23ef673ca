/*
 * Keeps Enter and Escape from closing a modal window. The window swallows both keys. When it is
 * shown, it clears the default flags of each push button found at that moment. A per-field event
 * filter turns Enter into a move to the next control that can take focus. The filter sits on the
 * field's focus proxy when it has one, so a composite field is caught where its keys arrive.
 */
#include "ui/widgets/modal_dialog.h"

#include <QKeyEvent>
#include <QObject>
#include <QPushButton>

namespace zqx {

namespace {

class EnterMovesFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                if (auto* widget = qobject_cast<QWidget*>(watched)) {
                    // The field itself or its focus proxy; the next control of its window.
                    QWidget* from = widget->focusProxy() != nullptr ? widget->focusProxy() : widget;
                    // Walks the focus chain and skips controls that cannot take Tab focus, are
                    // disabled or are hidden. It stops on reaching `from` again, so a window with
                    // no other candidate leaves the focus where it is.
                    QWidget* next = from->nextInFocusChain();
                    while (next != nullptr && next != from &&
                           (!(next->focusPolicy() & Qt::TabFocus) || !next->isEnabled() ||
                            !next->isVisible())) {
                        next = next->nextInFocusChain();
                    }
                    if (next != nullptr) {
                        next->setFocus(Qt::TabFocusReason);
                    }
                }
                // The key is consumed even when the watched object is not a widget, so Enter never
                // reaches the field or the window.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void MoveFocusOnEnter(QWidget* field) {
    QWidget* target = field->focusProxy() != nullptr ? field->focusProxy() : field;
    // Parenting the filter to the target ties its lifetime to the field; the filter is deleted
    // with it.
    target->installEventFilter(new EnterMovesFocus(target));
}

ModalDialog::ModalDialog(QWidget* parent) : QDialog(parent) {
    setModal(true);
}

void ModalDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Accepting and returning without calling QDialog matters: QDialog's handler would
            // reject on Escape and press the default button on Enter.
            event->accept();
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

void ModalDialog::showEvent(QShowEvent* event) {
    for (QPushButton* button : findChildren<QPushButton*>()) {
        // Auto-default is cleared as well, because an auto-default button becomes the default one
        // when it gets the focus.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    QDialog::showEvent(event);
}

void ModalDialog::DisconnectChildren() {
    for (QObject* child : findChildren<QObject*>()) {
        // Removes every connection from any descendant's signals to this window's slots;
        // connections from the window to its children stay.
        disconnect(child, nullptr, this, nullptr);
    }
}

}  // namespace zqx
