#pragma once

// ScenarioEditorCommands: the scenario editor's commands as the main window runs them: zoom + and
// -, Add Motion (the "Add Motion" pick list), Delete Motion, Save Scenario, Load Scenario, the
// Motion combo box, the Time field, the scenario canvas's notifications, and Edit > Undo and Redo
// while the scenario is edited (modes 4 and 6). Built as MotionEditorCommands is: the rules are
// the core's (core/shell/scenario_edit_flows, timeline_files), the history is a TimelineDocument,
// and after every edit, undo and redo the scenario player takes the scenario again
// (PlaybackDriver::ScenarioEdited) and the info fields are shown anew.

#include <QObject>
#include <QString>
#include <functional>
#include <string>

#include "core/model/init_data.h"
#include "core/shell/item_save.h"
#include "core/shell/main_commands.h"
#include "core/shell/scenario_edit_flows.h"
#include "ui/editors/scenario_canvas.h"
#include "ui/shell/command_services.h"
#include "ui/shell/timeline_document.h"

namespace zqx {

class ScenarioEditorPane;

struct ScenarioEditorContext {
    CommandServices services;
    const CInitData* settings = nullptr;
    ScenarioEditorPane* pane = nullptr;
    // The save of an item with its dialog (true when written; the tree is rebuilt then).
    std::function<bool(const SavedItem& item)> saveItem;
};

class ScenarioEditorCommands : public QObject {
    Q_OBJECT

public:
    explicit ScenarioEditorCommands(const ScenarioEditorContext& context,
                                    QObject* parent = nullptr);

    // Runs the command when it is one of the scenario editor's (Undo and Redo in modes 4 and 6);
    // false otherwise.
    bool Run(Command command);

    // The window put another scenario in place: it is laid out on the canvas (messages 100, 106
    // and 23 at the first box refused), the history is emptied and the scenario counts as saved.
    void ScenarioReplaced();
    // The project's motion list may have changed: the Motion combo box lists it again.
    void MotionListChanged();
    // The scenario was written to its file (Save Scenario, a save question's Yes).
    void ScenarioSaved();

private:
    CScenarioData* Scenario() const { return m_c.services.Scenario(); }
    CDrawScenarioEditor* Canvas() const;
    using EditCommand = std::function<TimelineEdit(ScenarioTimeline&, CScenarioData&)>;
    void Edit(int caption, const EditCommand& command);
    bool FieldsUsable() const;

    void AddMotion();
    void LoadScenario();
    void UndoRedo(bool undo);
    void OnNotified(int first, int second);
    void OnMotionChosen(const std::string& name);
    void OnFieldEdited(std::size_t index, const QString& text);
    void ShowInfo();

    ScenarioEditorContext m_c;
    TimelineDocument<CDrawScenarioEditor, ScenarioTimeline, CScenarioData> m_document;
};

}  // namespace zqx
