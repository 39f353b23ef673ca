#pragma once

// ScenarioEditorPane: the "Scenario Editor" pane of the main window, laid out as the motion
// editor's (TimelinePane): its command buttons (zoom + and -, Add/Delete Motion, Run Scenario,
// Save/Load Scenario) and the "Move Motions altogether" check box above the frame of the
// scenario timeline canvas, the info controls (Motion, Time, Start, Total Time, End) below it.
// Selecting the pane selects the scenario editor mode. The scenario canvas in its frame is the
// pane's, made with the pane; the canvas shows its messages through the MessageSink given here.

#include "core/shell/scenario_edit_flows.h"
#include "ui/editors/timeline_pane.h"

namespace zqx {

class CDrawScenarioEditor;
class MessageSink;

class ScenarioEditorPane : public TimelinePane {
    Q_OBJECT

public:
    explicit ScenarioEditorPane(MessageSink& messages, QWidget* parent = nullptr);

    CDrawScenarioEditor* ScenarioCanvas() const { return m_canvas; }

    // The info fields in their order (FieldEdited reports the editable Time).
    static constexpr std::size_t kTimeField = 0;
    static constexpr std::size_t kStartField = 1;
    static constexpr std::size_t kTotalTimeField = 2;
    static constexpr std::size_t kEndField = 3;
    // The Motion combo box shows the selected box's motion name (the first entry without one),
    // and the fields their texts. The combo box lists the motion names given with SetPickNames.
    void ShowInfo(const ScenarioInfo& info);

private:
    CDrawScenarioEditor* m_canvas;
};

}  // namespace zqx
