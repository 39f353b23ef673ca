#pragma once

// MotionEditorCommands: the motion editor's commands as the main window runs them: zoom + and -,
// Add Pose (the "Add Pose" pick list), Delete Pose, Add Option (the "Add Option" window), Delete
// Option, Make Pose, Save Motion, Load Motion, the Pose combo box, the Time and Length fields,
// the motion canvas's notifications, and Edit > Undo and Redo while the motion is edited (modes 3
// and 5). The main window makes one over what it owns and routes the pane's commands here; the
// rules are the core's (core/shell/motion_edit_flows, timeline_files, item_save), this class
// shows the windows and messages, keeps the history (TimelineDocument) and tells playback and the
// pane what changed.
//
// After every edit, undo and redo the motion player takes the motion again (PlaybackDriver::
// MotionEdited) and the info fields are shown anew. A motion the window puts in place (a project
// opened, the file tree's double click) is laid out on the canvas with MotionReplaced, which also
// empties the history.

#include <QObject>
#include <QString>
#include <functional>
#include <string>

#include "core/model/init_data.h"
#include "core/shell/item_save.h"
#include "core/shell/main_commands.h"
#include "core/shell/motion_edit_flows.h"
#include "ui/editors/motion_canvas.h"
#include "ui/shell/command_services.h"
#include "ui/shell/timeline_document.h"

namespace zqx {

class MotionEditorPane;

struct MotionEditorContext {
    CommandServices services;
    const CInitData* settings = nullptr;
    MotionEditorPane* pane = nullptr;
    // The save of an item with its dialog (true when written; the tree is rebuilt then).
    std::function<bool(const SavedItem& item)> saveItem;
};

class MotionEditorCommands : public QObject {
    Q_OBJECT

public:
    explicit MotionEditorCommands(const MotionEditorContext& context, QObject* parent = nullptr);

    // Runs the command when it is one of the motion editor's (Undo and Redo in modes 3 and 5);
    // false otherwise.
    bool Run(Command command);

    // The window put another motion in place: it is laid out on the canvas (messages 100..105 and
    // 17 at the first mark refused), the history is emptied and the motion counts as saved.
    void MotionReplaced();
    // The project's pose list may have changed: the Pose combo box lists it again.
    void PoseListChanged();
    // The motion was written to its file (Save Motion, a save question's Yes).
    void MotionSaved();

private:
    CMotionData* Motion() const { return m_c.services.Motion(); }
    CDrawZaziraDavaro* Canvas() const;
    using EditCommand = std::function<TimelineEdit(MotionTimeline&, CMotionData&)>;
    // Runs one edit; the player takes the motion when it changed (`load`: as Add/Delete do).
    void Edit(int caption, const EditCommand& command, bool load);
    // A typed value or a combo box pick: refused while trimming.
    bool FieldsUsable() const;

    void AddPose();
    void AddOption();
    void MakePose();
    void LoadMotion();
    void UndoRedo(bool undo);
    void OnNotified(int first, int second);
    void OnPoseChosen(const std::string& name);
    void OnFieldEdited(std::size_t index, const QString& text);
    void ShowInfo();

    MotionEditorContext m_c;
    TimelineDocument<CDrawZaziraDavaro, MotionTimeline, CMotionData> m_document;
};

}  // namespace zqx
