#pragma once

// ScenarioEditorPane: the "Scenario Editor" pane of the main window, laid out as the motion
// editor's (TimelinePane): its command buttons (zoom + and -, Add/Delete Motion, Run Scenario,
// Save/Load Scenario) and the "Move Motions altogether" check box above the frame of the
// scenario timeline canvas, the info controls (Motion, Time, Start, Total Time, End) below it.
// Selecting the pane selects the scenario editor mode. The scenario canvas in its frame is the
// pane's, made with the pane; the canvas shows its messages through the MessageSink given here.

#include "ui/editors/timeline_pane.h"

namespace zqx {

class CDrawScenarioEditor;
class MessageSink;

class ScenarioEditorPane : public TimelinePane {
    Q_OBJECT

public:
    explicit ScenarioEditorPane(MessageSink& messages, QWidget* parent = nullptr);

    CDrawScenarioEditor* ScenarioCanvas() const { return m_canvas; }

private:
    CDrawScenarioEditor* m_canvas;
};

}  // namespace zqx
