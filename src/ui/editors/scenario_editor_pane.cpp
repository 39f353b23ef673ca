/*
 * Builds the scenario editor pane from a layout description handed to the shared TimelinePane,
 * then makes the scenario canvas and puts it in the pane's frame. ShowInfo copies a ScenarioInfo
 * into the Motion combo box and the four info fields, in the order the layout lists them.
 */
#include "ui/editors/scenario_editor_pane.h"

#include "core/base/captions.h"
#include "ui/editors/scenario_canvas.h"

namespace zqx {

namespace {

// The order of `fields` fixes the indices kTimeField to kEndField that ShowInfo passes to
// ShowField. Reordering the entries here needs the same change to those constants.
TimelinePaneLayout ScenarioLayout() {
    using namespace caption;
    TimelinePaneLayout layout;
    layout.name = "scenarioEditorPane";
    layout.title = kScenarioEditorGroup;
    layout.canvasName = "scenarioCanvas";
    layout.zoom = {{Command::ScenarioZoomIn, kZoomIn, kTipScenarioZoomIn},
                   {Command::ScenarioZoomOut, kZoomOut, kTipScenarioZoomOut}};
    layout.buttons = {{Command::AddMotion, kAddMotion, kTipAddMotion},
                      {Command::DeleteMotion, kDeleteMotion, kTipDeleteMotion},
                      {Command::RunScenario, kRunScenario, kTipRunScenario},
                      {Command::SaveScenario, kSaveScenario, kTipSaveScenario},
                      {Command::LoadScenario, kLoadScenario, kTipLoadScenario}};
    layout.checkCaption = kMoveMotionsAltogether;
    layout.checkName = "moveMotionsCheck";
    layout.pick = {kInfoMotion, "motionCombo"};
    layout.fields = {{kInfoTime, "scenarioTimeField", true},
                     {kInfoStart, "startField"},
                     {kInfoTotalTime, "scenarioTotalTimeField"},
                     {kInfoEnd, "endField"}};
    return layout;
}

}  // namespace

ScenarioEditorPane::ScenarioEditorPane(MessageSink& messages, QWidget* parent)
    : TimelinePane(ScenarioLayout(), parent),
      m_canvas(new CDrawScenarioEditor(MoveAltogether(), messages)) {
    PlaceCanvas(m_canvas);
}

void ScenarioEditorPane::ShowInfo(const ScenarioInfo& info) {
    ShowPick(info.motionName);
    ShowField(kTimeField, info.time);
    ShowField(kStartField, info.start);
    ShowField(kTotalTimeField, info.totalTime);
    ShowField(kEndField, info.end);
}

}  // namespace zqx
