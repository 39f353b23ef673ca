#pragma once

// PoseEditorCommands: the pose editor's commands as the main window runs them: Transmission,
// Synch ON/OFF, Init Pose, Save Pose, Load Pose, Temp. Save, Temp. Load, Load TC, Torque-on and
// Torque-off, and the edits of the servo fields and of the capture threshold. The main window
// constructs one over what it owns (PoseEditorContext) and routes the pane's commands and edits
// here; the rules are the core's (core/editors/pose_edit, core/link/pose_send,
// core/shell/pose_editor_flows, item_save), this class asks the questions, shows the dialogs and
// messages, puts the results in place and sends.
//
// Robot traffic goes through the window's RobotSession only. None of these sends waits for an
// answer (whole poses, single-servo moves and torque switches are written and left), so they are
// written at once on the UI thread through the session's direct send, as the playback ticks are:
// the session refuses it while a procedure runs on its worker thread or while no port is open, so
// the link keeps its one owner and no frame ever interleaves with a procedure's exchange. A
// refused or failed send shows message 68 once per command; it never changes the pose.

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "core/editors/pose_edit.h"
#include "core/editors/servo_list.h"
#include "core/link/pose_send.h"
#include "core/model/init_data.h"
#include "core/model/pose_data.h"
#include "core/model/project_data.h"
#include "core/model/servo_catalogue.h"
#include "core/shell/item_save.h"
#include "core/shell/main_commands.h"
#include "core/shell/main_state.h"
#include "ui/shell/command_services.h"

class QWidget;

namespace zqx {

class MessageSink;
class PoseEditorPane;
class RobotSession;
class UserChoices;

// What the commands work on: the main window's objects, and its refresh and save steps.
struct PoseEditorContext {
    CommandServices services;
    CInitData* settings = nullptr;
    ServoCatalogue* catalogue = nullptr;
    PoseEditorPane* pane = nullptr;
    // The save of an item with its dialog (true when written; the tree is rebuilt then).
    std::function<bool(const SavedItem& item)> saveItem;
};

class PoseEditorCommands {
public:
    explicit PoseEditorCommands(const PoseEditorContext& context);

    // Runs the command when it is one of the pose editor's buttons below; false otherwise.
    bool Run(Command command);

    void Transmission();
    // Synch ON while not synchronised (sends the whole pose with the servo table's compliance),
    // Synch OFF while synchronised.
    void Synch();
    void InitPose();
    void SavePose();
    void LoadPose();
    void TempSave();
    void TempLoad();
    void LoadTC();
    // Torque-on / Torque-off (only with an open port).
    void TorqueAll(bool on);

    // A servo field was left or its spin used (ServoFieldEdited of the pane).
    void EditServoField(ServoField field, int step, const ServoFieldTexts& fields);
    // The capture threshold field was left or its spin used.
    void EditCaptureThreshold(const QString& text, int step);

    // How a low beep sounds (a refused capture threshold); the toolkit's beep by default.
    void SetBeep(std::function<void()> beep) { m_beep = std::move(beep); }

private:
    CProjectData* Project() const { return m_c.services.Project(); }
    CPoseData* CurrentPose() const { return m_c.services.CurrentPose(); }
    void SetCurrentPose(CPoseData&& pose);
    // The pose editor's save question (message 43 while slot 0 carries its mark); false when the
    // command is to end.
    bool AskPoseSaveQuestion();
    // The open dialog of a pose file (title caption); nothing when cancelled.
    std::optional<std::filesystem::path> ChoosePoseFile(int titleCaption);
    void SetPoseMark();
    // Commands through the session; message 68 once on any failure. True when all were sent.
    bool SendCommands(const std::vector<ServoCommand>& commands);
    void ShowRefusal(int caption);

    PoseEditorContext m_c;
    std::function<void()> m_beep;
};

}  // namespace zqx
