#pragma once

// The servo parameter window ("Parameter of Servo"). It shows the servo list of its working copy
// of the project's servo table (ServoParameterWindow, core/windows/servo_parameter_window.h)
// with each row's status, the parameter table of the selected row's last read, and runs the
// three robot procedures (Servo ID Check, Search Servo, Update) through the editor's procedure
// runner with its progress bar. The fields of the parameter table clamp their text when they
// lose focus; Enter moves on to the next field and Escape never closes the window. Without a
// robot connection the three robot buttons are disabled. The working copy never reaches the
// project; a successful Update closes the window.

#include <array>
#include <functional>

#include "core/model/servo_catalogue.h"
#include "core/model/servo_table.h"
#include "core/windows/servo_parameter_procedures.h"
#include "core/windows/servo_parameter_window.h"
#include "ui/widgets/modal_dialog.h"
#include "ui/widgets/procedure_runner.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace zqx {

class MessageSink;

class ServoParameterDialog : public ModalDialog {
    Q_OBJECT

public:
    using Values = ServoParameterValues;

    // `runner`: the owner of the robot link; its Connected() decides the enabling.
    ServoParameterDialog(const CServoTable& servos, const ServoCatalogue& catalogue,
                         ProcedureRunner& runner, MessageSink& messages, QWidget* parent = nullptr);
    ~ServoParameterDialog() override;

    void setValues(const Values& values);
    Values values() const;

    // Commands, as the buttons run them.
    void CheckServos();
    void SearchServos();
    void Update();

    const ServoParameterWindow& Window() const { return m_window; }

    QTreeWidget* List() const { return m_list; }
    QLineEdit* Field(ServoParamLine line) const { return m_values[static_cast<int>(line)]; }
    QCheckBox* OnlySelectedCheck() const { return m_onlySelected; }
    QProgressBar* Progress() const { return m_progress; }
    QPushButton* CheckButton() const { return m_check; }
    QPushButton* SearchButton() const { return m_search; }
    QPushButton* UpdateButton() const { return m_update; }
    QPushButton* CloseButton() const { return m_close; }

private:
    void RebuildList();
    void SelectRow(int row);
    void ShowRow();
    void ApplyEnabling();
    void LeaveId();
    void LeaveField(ServoParamLine line);
    ProcedureView View();
    // Runs a check or a search on the worker thread and applies what it found.
    using Scan = std::function<ServoCheckResult(const RobotLink&, const CServoTable&,
                                                const ServoCatalogue&, LinkReporter&)>;
    void RunScan(const Scan& scan);

    ServoParameterWindow m_window;
    ProcedureRunner& m_runner;
    MessageSink& m_messages;
    Values m_fields;

    QTreeWidget* m_list;
    std::array<QLineEdit*, kServoParamLineCount> m_values{};
    QCheckBox* m_onlySelected;
    QProgressBar* m_progress;
    QPushButton* m_check;
    QPushButton* m_search;
    QPushButton* m_update;
    QPushButton* m_close;
    QPushButton* m_speed;
    QPushButton* m_changeName;
    QLineEdit* m_name;
};

}  // namespace zqx
