#pragma once

// ScenarioEditorPane: the "Scenario Editor" pane of the main window, laid out as the motion
// editor's (TimelinePane): its command buttons (zoom + and -, Add/Delete Motion, Run Scenario,
// Save/Load Scenario) and the "Move Motions altogether" check box above the frame of the
// scenario timeline canvas, the info controls (Motion, Time, Start, Total Time, End) below it.
// Selecting the pane selects the scenario editor mode.

#include "ui/editors/timeline_pane.h"

namespace zqx {

class ScenarioEditorPane : public TimelinePane {
    Q_OBJECT

public:
    explicit ScenarioEditorPane(QWidget* parent = nullptr);
};

}  // namespace zqx
