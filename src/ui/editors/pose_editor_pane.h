#pragma once

// PoseEditorPane: the "Pose Editor" pane of the main window. It holds the servo list, the
// selected servo's property fields, the group combo box and list, the pose editor's command
// buttons with the capture threshold check box and field, and, in its command column, the
// playback "Control" box it is given. It shows what the main window hands it (the servo list's
// refresh, the servo of the selected row, the project's groups), reports its buttons by command
// id, the list's selection, the capture threshold check box, and every edit of the servo fields
// and of the capture threshold (a field left or Enter pressed in it, a spin step, the torque
// check box, a group chosen) with the fields' texts as they stand; the rules that read them are
// the core's (core/editors/pose_edit). It applies its part of the enabling rules. A left click on
// its background reports Clicked (the pose editor mode).

#include <string>
#include <vector>

#include "core/editors/pose_edit.h"
#include "core/editors/servo_list.h"
#include "core/model/pose_data.h"
#include "core/model/project_data.h"
#include "core/shell/main_commands.h"
#include "ui/widgets/command_buttons.h"
#include "ui/widgets/pane_box.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTreeWidget;

namespace zqx {

class ServoListWidget;
class SpinField;

class PoseEditorPane : public PaneBox {
    Q_OBJECT

public:
    // `controlBox`: the playback box shown below the command buttons.
    explicit PoseEditorPane(QWidget* controlBox, QWidget* parent = nullptr);

    // The rows of a refresh, and its capture threshold text.
    void ShowList(const ServoListView& view);
    // Empties the list (no project, no pose).
    void ClearList();
    int ListRowCount() const;
    // The property fields of `row`: empty when `pose` has no such row.
    void ShowServo(const CProjectData* project, const CPoseData* pose,
                   const PoseEditorState& editor, int row, bool trimming);
    // The editable fields as an edit left them.
    void ShowServoFields(const ServoFieldTexts& fields);
    // The editable fields' texts as they stand.
    ServoFieldTexts ServoFields() const;
    // The group combo box ("----------------" and the project's groups) and the group list with
    // each group's torque.
    void ShowGroups(const CProjectData* project, const PoseEditorState& editor);
    // Selects the group combo box's item `index` (0: "----------------").
    void SelectGroup(int index);
    // Start-up: the capture threshold checked, "+000.0".
    void ResetCaptureThreshold();
    // The capture threshold field's text.
    void ShowCaptureThreshold(const std::string& text);
    void ApplyEnabling(const EnabledControls& enabled);
    // The servo list lets several rows be selected (for the servo curve strip) or one.
    void SetMultipleServoSelection(bool on);

signals:
    void CommandTriggered(Command command);
    // The list's selection moved to `row` (-1: none).
    void ServoRowSelected(int row);
    // The servo list's selected rows changed; `rows` ascending.
    void ServoRowsSelected(const std::vector<int>& rows);
    void CaptureThresholdToggled(bool on);
    // A servo field was left (step 0) or its spin used (-1 / +1), the torque check box clicked or
    // a group chosen; `fields` are the editable fields as they stand.
    void ServoFieldEdited(ServoField field, int step, const ServoFieldTexts& fields);
    // The capture threshold field was left (step 0) or its spin used.
    void CaptureThresholdEdited(const QString& text, int step);

private:
    void ConnectServoField(SpinField* field, ServoField which);

    CommandButtons m_buttons;
    ServoListWidget* m_servoList;
    QLineEdit* m_servoName;
    QLineEdit* m_servoId;
    QLineEdit* m_servoDirection;
    SpinField* m_angle;
    SpinField* m_maxTorque;
    SpinField* m_complianceR;
    SpinField* m_complianceL;
    QCheckBox* m_torqueCheck;
    QComboBox* m_groupCombo;
    QTreeWidget* m_groupList;
    QCheckBox* m_captureCheck;
    SpinField* m_captureThreshold;
};

}  // namespace zqx
