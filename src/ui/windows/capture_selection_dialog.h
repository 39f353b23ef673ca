#pragma once

// The "Caputure Selection Setting" window: the servos Select Capture reads from the robot. It
// lists one row per servo of the project (CaptureSelectionRows, core), with full-row and
// multiple selection, the rows of the set capture flags shown selected and the list focused.
// "更新" (OK) clears every capture flag and sets those of the selected rows, then closes with
// the accepted result; "閉じる" (Cancel) and the close box leave the flags alone. Enter and
// Escape do not close it (ModalDialog). The check box "ｷｬﾌﾟﾁｬ閾値" is there, checked and hidden;
// nothing reads it.

#include <vector>

#include "core/editors/capture_selection.h"
#include "ui/widgets/modal_dialog.h"

class QCheckBox;
class QPushButton;
class QTreeWidget;

namespace zqx {

class CaptureSelectionDialog : public ModalDialog {
    Q_OBJECT

public:
    using Values = CaptureSelectionValues;

    // `selection` is the main window's, changed by OK only; it must outlive the window.
    CaptureSelectionDialog(const std::vector<CaptureSelectionRow>& rows,
                           CaptureSelection& selection, QWidget* parent = nullptr);

    void setValues(const Values& values);
    Values values() const;

    QTreeWidget* List() const { return m_list; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }
    QCheckBox* ThresholdBox() const { return m_threshold; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Confirm();

    CaptureSelection& m_selection;
    QTreeWidget* m_list;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QCheckBox* m_threshold;
};

}  // namespace zqx
