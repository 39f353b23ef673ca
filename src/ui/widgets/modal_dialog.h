#pragma once

// The base of the editor's modal windows: Enter and Escape never close them. Enter in one of
// the window's editable fields (those registered with MoveFocusOnEnter) moves the focus to the
// next control; Enter anywhere else and Escape do nothing. Buttons are never "default" buttons,
// so Enter cannot press one either. The close box still closes the window as cancelled.

#include <QDialog>

class QWidget;

namespace zqx {

// Enter (Return or the keypad's Enter) in `field` moves the focus to the next control.
void MoveFocusOnEnter(QWidget* field);

class ModalDialog : public QDialog {
    Q_OBJECT

public:
    explicit ModalDialog(QWidget* parent = nullptr);

protected:
    // A field that loses the focus while the window is destroyed still reports its edit, to a
    // window whose own part is already gone. A window whose fields report to it calls this
    // first in its destructor: nothing of its children reaches it any more.
    void DisconnectChildren();

    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

}  // namespace zqx
