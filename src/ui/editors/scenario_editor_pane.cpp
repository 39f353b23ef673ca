#include "ui/editors/scenario_editor_pane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/base/captions.h"
#include "ui/widgets/modal_dialog.h"
#include "ui/widgets/pane_widgets.h"
#include "ui/widgets/qt_text.h"

namespace zqx {

ScenarioEditorPane::ScenarioEditorPane(QWidget* parent)
    : PaneBox(parent),
      m_canvas(MakeCanvasFrame()),
      m_moveMotions(new QCheckBox(Caption(caption::kMoveMotionsAltogether))),
      m_motionCombo(new QComboBox),
      m_time(MakeInfoField()),
      m_start(MakeInfoField()),
      m_totalTime(MakeInfoField()),
      m_end(MakeInfoField()) {
    using namespace caption;
    setObjectName(QStringLiteral("scenarioEditorPane"));
    setTitle(Caption(kScenarioEditorGroup));
    m_canvas->setObjectName(QStringLiteral("scenarioCanvas"));
    m_moveMotions->setObjectName(QStringLiteral("moveMotionsCheck"));
    m_motionCombo->setObjectName(QStringLiteral("motionCombo"));
    m_time->setObjectName(QStringLiteral("scenarioTimeField"));
    m_start->setObjectName(QStringLiteral("startField"));
    m_totalTime->setObjectName(QStringLiteral("scenarioTotalTimeField"));
    m_end->setObjectName(QStringLiteral("endField"));
    m_motionCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_motionCombo->setMinimumContentsLength(12);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_buttons.AddText({Command::ScenarioZoomIn, kZoomIn, kTipScenarioZoomIn}));
    buttons->addWidget(
        m_buttons.AddText({Command::ScenarioZoomOut, kZoomOut, kTipScenarioZoomOut}));
    buttons->addWidget(m_buttons.AddPush({Command::AddMotion, kAddMotion, kTipAddMotion}));
    buttons->addWidget(m_buttons.AddPush({Command::DeleteMotion, kDeleteMotion, kTipDeleteMotion}));
    buttons->addWidget(m_buttons.AddPush({Command::RunScenario, kRunScenario, kTipRunScenario}));
    buttons->addWidget(m_buttons.AddPush({Command::SaveScenario, kSaveScenario, kTipSaveScenario}));
    buttons->addWidget(m_buttons.AddPush({Command::LoadScenario, kLoadScenario, kTipLoadScenario}));
    buttons->addStretch(1);
    buttons->addWidget(m_moveMotions);

    auto* info = new QHBoxLayout;
    info->addWidget(new QLabel(Caption(kInfoMotion)));
    info->addWidget(m_motionCombo);
    info->addWidget(new QLabel(Caption(kInfoTime)));
    info->addWidget(m_time);
    info->addWidget(new QLabel(Caption(kInfoStart)));
    info->addWidget(m_start);
    info->addWidget(new QLabel(Caption(kInfoTotalTime)));
    info->addWidget(m_totalTime);
    info->addWidget(new QLabel(Caption(kInfoEnd)));
    info->addWidget(m_end);
    info->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_canvas, 1);
    layout->addLayout(info);

    for (QWidget* field : std::initializer_list<QWidget*>{m_time, m_start, m_totalTime, m_end}) {
        MoveFocusOnEnter(field);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{m_motionCombo, m_time, m_start, m_totalTime,
                                                      m_end, m_moveMotions}) {
        w->installEventFilter(this);
    }
    m_buttons.Connect(this, [this](Command command) { emit CommandTriggered(command); });
}

void ScenarioEditorPane::ApplyEnabling(const EnabledControls& enabled) {
    m_buttons.ApplyEnabling(enabled);
}

bool ScenarioEditorPane::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        emit FocusEntered();
    }
    return PaneBox::eventFilter(watched, event);
}

}  // namespace zqx
