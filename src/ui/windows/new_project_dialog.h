#pragma once

// The new project window, in its two modes: "New Project" (title: message 96) names the data
// path and the project and edits the servo rows a new project is made from; "Project Setting"
// (message 97) edits the open project's servo rows and can format the board. The window keeps
// its state in a NewProjectWindowValues and applies the core's rules (new_project_window.h) for
// every action: the servo count and the servo ID window, the baud rate, the angle and ID fields,
// Register, Make and Close. Formatting ("Format ZQX-70", project setting mode while connected)
// runs the format sequence (board_format.h) through the editor's procedure runner, with its
// status texts and progress; the board gets the rows the window shows, and a completed format
// hands the id it wrote and the servo values it read to the open project (HandOverFormat).

#include <functional>

#include "core/link/board_format.h"
#include "core/model/init_data.h"
#include "core/model/project_data.h"
#include "core/model/servo_catalogue.h"
#include "core/windows/new_project_window.h"
#include "ui/widgets/modal_dialog.h"
#include "ui/widgets/procedure_runner.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace zqx {

class MessageSink;
class SpinField;
class UserChoices;

class NewProjectDialog : public ModalDialog {
    Q_OBJECT

public:
    using Values = NewProjectWindowValues;

    // What the formats run from the window did together, for the main window.
    using FormatOutcome = FormatHandOver;

    // `project`: the open project (nullptr in new project mode without one). `runner`: the owner
    // of the robot link (formatting needs it connected); nullptr in new project mode.
    NewProjectDialog(NewProjectMode mode, CInitData& settings, const ServoCatalogue& catalogue,
                     CProjectData* project, ProcedureRunner* runner, MessageSink& messages,
                     UserChoices& choices, QWidget* parent = nullptr);
    ~NewProjectDialog() override;

    void setValues(const Values& values);
    Values values() const;

    // The servo ID window; replaceable (tests answer without a modal window).
    void SetServoIdChooser(std::function<ServoIdChoice()> chooser) {
        m_askServoIds = std::move(chooser);
    }

    // Commands, as the buttons run them.
    void Refer();
    void ChangeCount(int newCount);
    void Register();
    void Make();
    void CloseWindow();
    void Format();

    const FormatOutcome& Outcome() const { return m_outcome; }

    QLineEdit* DataPathField() const { return m_dataPath; }
    QLineEdit* ProjectNameField() const { return m_projectName; }
    QComboBox* CountCombo() const { return m_count; }
    QComboBox* BaudCombo() const { return m_baud; }
    QTreeWidget* List() const { return m_list; }
    QComboBox* TypeCombo() const { return m_type; }
    QLineEdit* NameField() const { return m_name; }
    QLineEdit* IdField() const { return m_id; }
    SpinField* MaxAngleField() const { return m_maxAngle; }
    SpinField* MinAngleField() const { return m_minAngle; }
    SpinField* InitAngleField() const { return m_initAngle; }
    QCheckBox* ReverseCheck() const { return m_reverse; }
    QCheckBox* UseServoCheck() const { return m_useServo; }
    QLabel* StatusLine() const { return m_status; }
    QProgressBar* Progress() const { return m_progress; }
    QPushButton* RegisterButton() const { return m_register; }
    QPushButton* MakeButton() const { return m_make; }
    QPushButton* CloseButton() const { return m_close; }
    QPushButton* FormatButton() const { return m_format; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void RebuildList();
    void SelectRow(int row);
    void ShowRowFields(const ServoRowFields& fields);
    ServoRowFields FieldsFromWidgets() const;
    void LeaveAngle(SpinField* field);
    void StepAngle(SpinField* field, int step);
    void LeaveId();
    void Refuse(QWidget* field, std::string_view statusText);
    void ShowTypeDescription();
    int ChosenTypeCode() const;

    NewProjectMode m_mode;
    CInitData& m_settings;
    const ServoCatalogue& m_catalogue;
    CProjectData* m_project;
    ProcedureRunner* m_runner;
    MessageSink& m_messages;
    UserChoices& m_choices;
    std::function<ServoIdChoice()> m_askServoIds;
    Values m_values;
    FormatOutcome m_outcome;
    bool m_closing = false;

    QLineEdit* m_dataPath;
    QPushButton* m_refer;
    QLineEdit* m_projectName;
    QComboBox* m_count;
    QComboBox* m_baud;
    QTreeWidget* m_list;
    QComboBox* m_type;
    QLineEdit* m_name;
    QLineEdit* m_id;
    QCheckBox* m_reverse;
    SpinField* m_maxAngle;
    SpinField* m_minAngle;
    SpinField* m_initAngle;
    QCheckBox* m_useServo;
    QPushButton* m_register;
    QLabel* m_status;
    QProgressBar* m_progress;
    QPushButton* m_make;
    QPushButton* m_close;
    QPushButton* m_format;
    QCheckBox* m_initializeTrimming;
    QCheckBox* m_useDefaultParameters;
};

}  // namespace zqx
