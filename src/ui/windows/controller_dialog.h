#pragma once

// CControlDlg1, the key assignment window ("Controller Setting"): the picture of the remote
// controller with one selector over each of its 25 inputs, the Threshold list, the Expo field,
// a progress bar, the model list and the buttons "Update" ("Transfer" while a robot is
// connected), "Close" and a hidden "Default". The window only shows and edits its Values (the
// rules are core/windows/controller_keys.h); what "Update"/"Transfer" does is the caller's,
// told by ConfirmPressed. Switching the model changes the picture and the selectors at once.

#include <array>

#include "core/windows/controller_keys.h"
#include "ui/widgets/modal_dialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace zqx {

class ControllerPicture;

class CControlDlg1 : public ModalDialog {
    Q_OBJECT

public:
    using Values = ControllerKeysValues;

    explicit CControlDlg1(QWidget* parent = nullptr);
    ~CControlDlg1() override;

    // Fills the slot selectors for the slot counts and captions the main button for the
    // connection; the choices of every selector are set anew (call setValues afterwards).
    void Prepare(ControllerSlotCounts counts, bool connected);
    // Captions the main button "Transfer" while connected, else "Update".
    void SetConnected(bool connected);

    void setValues(const Values& values);
    Values values() const;

    QComboBox* Selector(int index) const;
    QComboBox* ThresholdList() const { return m_threshold; }
    QLineEdit* ExpoField() const { return m_expo; }
    QComboBox* ModelList() const { return m_model; }
    QProgressBar* Progress() const { return m_progress; }
    QPushButton* ConfirmButton() const { return m_confirm; }
    QPushButton* CloseButton() const { return m_close; }
    QPushButton* DefaultButton() const { return m_default; }
    ControllerPicture* Picture() const { return m_picture; }

signals:
    // "Update" or "Transfer" was pressed.
    void ConfirmPressed();

private:
    void ArrangeForModel(ControllerModel model);

    ControllerPicture* m_picture;
    std::array<QComboBox*, kControllerInputCount> m_selectors{};
    QLabel* m_thresholdLabel;
    QComboBox* m_threshold;
    QLabel* m_expoLabel;
    QLineEdit* m_expo;
    QProgressBar* m_progress;
    QComboBox* m_model;
    QPushButton* m_confirm;
    QPushButton* m_close;
    QPushButton* m_default;
};

}  // namespace zqx
