#pragma once

// The data transfer window ("Deta Transfer Setting"): the motion and scenario slot lists with
// their editing controls, the flash usage bars, and the main button that stores the slot
// tables into the project and, in transfer mode, builds the flash image and runs the flash
// programmer. Every rule is in core/windows/data_transfer_window.h; the window keeps what it
// shows in a Values (setValues/values) and copies it to its widgets.
//
// The transfer runs through the procedure runner on the worker thread (the robot port is
// released while the window is open, so the runner holds no port): the window keeps painting and
// shows each stage in its progress bar and status line. The build reads the project while the
// window, modal and taking no input during the run, leaves it unchanged. When the programmer
// fails its output is shown in the window's output box.

#include <QString>
#include <array>
#include <vector>

// The slot tables' members are named `slots`, which Qt defines as a keyword macro: the core
// headers are read without it.
#pragma push_macro("slots")
#undef slots
#include "core/link/flash_usage.h"
#include "core/link/programmer_run.h"
#include "core/windows/data_transfer_window.h"
#pragma pop_macro("slots")

#include "ui/widgets/modal_dialog.h"
#include "ui/widgets/procedure_runner.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace zqx {

class CProjectData;
class MessageSink;

struct DataTransferContext {
    CProjectData* project = nullptr;  // the open project: its lists and where the slots go
    DataTransferMode mode = DataTransferMode::Update;
    bool projectMismatch = false;  // the connect sequence found another project on the board
    ProcedureRunner* runner = nullptr;
    MessageSink* messages = nullptr;
    TransferSettings transfer;  // programmer, its options, the port names, the HEX file's folder
};

class DataTransferDialog : public ModalDialog {
    Q_OBJECT

public:
    using Values = DataTransferWindowValues;

    explicit DataTransferDialog(DataTransferContext context, QWidget* parent = nullptr);

    void setValues(const Values& values);
    Values values() const { return m_values; }
    const FlashUsage& Usage() const { return m_usage; }
    // The slot tables went into the project at least once (the main button was pressed).
    bool SlotsStored() const { return m_stored; }

    // The main button: "Transfer" or "Update" by the mode.
    void Confirm();

    QTreeWidget* MotionList() const { return m_motionList; }
    QTreeWidget* ScenarioList() const { return m_scenarioList; }
    QComboBox* MotionName() const { return m_motionName; }
    QLineEdit* ReturnPoseField() const { return m_returnPose; }
    QLineEdit* StartPoseField() const { return m_startPose; }
    QLineEdit* ReturnTimeField() const { return m_returnTime; }
    QComboBox* AnalogCombo() const { return m_analog; }
    QComboBox* GyroCombo() const { return m_gyro; }
    QCheckBox* AngleLinkBox() const { return m_angleLink; }
    QCheckBox* InitialAngleLinkBox() const { return m_initialAngleLink; }
    QPushButton* MotionRegisterButton() const { return m_motionRegister; }
    QPushButton* MotionDeleteButton() const { return m_motionDelete; }
    QComboBox* ScenarioName() const { return m_scenarioName; }
    QComboBox* RepeatCombo() const { return m_repeat; }
    QComboBox* NextCombo() const { return m_next; }
    QPushButton* ScenarioRegisterButton() const { return m_scenarioRegister; }
    QPushButton* ScenarioDeleteButton() const { return m_scenarioDelete; }
    QPushButton* ConfirmButton() const { return m_confirm; }
    QPushButton* CloseButton() const { return m_close; }
    QLabel* UsageText(FlashArea area) const { return m_usageTexts[static_cast<int>(area)]; }
    QProgressBar* UsageBar(FlashArea area) const { return m_usageBars[static_cast<int>(area)]; }
    QLabel* NoFitLabel() const { return m_noFit; }
    QPlainTextEdit* ProgrammerOutput() const { return m_output; }

signals:
    // The slot tables have just been stored into the project.
    void SlotsStoredIntoProject();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMotionControls(QWidget* box);
    void BuildScenarioControls(QWidget* box);
    QWidget* BuildUsage();
    void ConnectControls();

    void ShowRows();
    void ShowMotionRow(int slot);
    void ShowScenarioRow(int slot);
    void ShowControls();
    void ShowUsage();
    void ReadControls();

    void RegisterMotion();
    void RegisterScenario();
    // Builds the image and runs the programmer on the worker; true when the board took it.
    bool Transfer();

    DataTransferContext m_c;
    DataTransferSources m_sources;
    Values m_values;
    FlashUsage m_usage;
    bool m_stored = false;

    QTreeWidget* m_motionList;
    QTreeWidget* m_scenarioList;
    QComboBox* m_motionName;
    QLineEdit* m_poseCount;
    QCheckBox* m_motionGSensor;
    QLineEdit* m_returnPose;
    QLineEdit* m_startPose;
    QLineEdit* m_returnTime;
    QComboBox* m_analog;
    QCheckBox* m_timeLink;
    QCheckBox* m_angleLink;
    QCheckBox* m_initialAngleLink;
    QComboBox* m_gyro;
    QPushButton* m_motionRegister;
    QPushButton* m_motionDelete;
    QComboBox* m_scenarioName;
    QComboBox* m_repeat;
    QCheckBox* m_scenarioGSensor;
    QComboBox* m_next;
    QPushButton* m_scenarioRegister;
    QPushButton* m_scenarioDelete;
    std::array<QLabel*, kFlashAreaCount> m_usageTexts{};
    std::array<QProgressBar*, kFlashAreaCount> m_usageBars{};
    QLabel* m_noFit;
    QProgressBar* m_progress;
    QLabel* m_status;
    QPlainTextEdit* m_output;
    QPushButton* m_confirm;
    QPushButton* m_close;
};

}  // namespace zqx
