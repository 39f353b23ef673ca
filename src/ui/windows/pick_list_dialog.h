#pragma once

// The pick lists "Add Pose" (CAddPoseDlg) and "Add Motion" (CAddMotionDlg): a label, a drop-down
// list of the project's pose or motion file names (PickListNames, core) with the first one
// selected, "OK" and "Cancel". "OK" is disabled while the list is empty (no project, or a project
// without such files); it takes the selected name (ChosenName) and closes with the accepted
// result. "Cancel" and the close box close with the rejected result and leave ChosenName as it
// was. Enter and Escape do not close the window (ModalDialog).

#include <string>
#include <vector>

#include "core/editors/pick_list.h"
#include "ui/widgets/modal_dialog.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace zqx {

class PickListDialog : public ModalDialog {
    Q_OBJECT

public:
    using Values = PickListValues;

    void setValues(const Values& values);
    Values values() const;

    // The name taken by "OK"; empty until then.
    const std::string& ChosenName() const { return m_chosen; }

    QComboBox* List() const { return m_list; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

protected:
    PickListDialog(const CProjectData* project, PickListKind kind, int title, int label,
                   QWidget* parent);

private:
    void Confirm();

    std::vector<std::string> m_names;
    std::string m_chosen;
    QComboBox* m_list;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

// "Add Pose": one of the project's pose files, for the motion editor's Add Pose.
class CAddPoseDlg : public PickListDialog {
    Q_OBJECT

public:
    explicit CAddPoseDlg(const CProjectData* project, QWidget* parent = nullptr);
};

// "Add Motion": one of the project's motion files, for the scenario editor's Add Motion.
class CAddMotionDlg : public PickListDialog {
    Q_OBJECT

public:
    explicit CAddMotionDlg(const CProjectData* project, QWidget* parent = nullptr);
};

}  // namespace zqx
