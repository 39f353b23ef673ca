#include "ui/editors/motion_editor_pane.h"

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

MotionEditorPane::MotionEditorPane(QWidget* parent)
    : PaneBox(parent),
      m_canvas(MakeCanvasFrame()),
      m_movePoses(new QCheckBox(Caption(caption::kMovePosesAltogether))),
      m_poseCombo(new QComboBox),
      m_time(MakeInfoField()),
      m_totalTime(MakeInfoField()),
      m_option(MakeInfoField()),
      m_length(MakeInfoField()) {
    using namespace caption;
    setObjectName(QStringLiteral("motionEditorPane"));
    setTitle(Caption(kMotionEditorGroup));
    m_canvas->setObjectName(QStringLiteral("motionCanvas"));
    m_movePoses->setObjectName(QStringLiteral("movePosesCheck"));
    m_poseCombo->setObjectName(QStringLiteral("poseCombo"));
    m_time->setObjectName(QStringLiteral("motionTimeField"));
    m_totalTime->setObjectName(QStringLiteral("motionTotalTimeField"));
    m_option->setObjectName(QStringLiteral("optionField"));
    m_length->setObjectName(QStringLiteral("lengthField"));
    m_poseCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_poseCombo->setMinimumContentsLength(12);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_buttons.AddText({Command::MotionZoomIn, kZoomIn, kTipMotionZoomIn}));
    buttons->addWidget(m_buttons.AddText({Command::MotionZoomOut, kZoomOut, kTipMotionZoomOut}));
    buttons->addWidget(m_buttons.AddPush({Command::AddPose, kAddPose, kTipAddPose}));
    buttons->addWidget(m_buttons.AddPush({Command::DeletePose, kDeletePose, kTipDeletePose}));
    buttons->addWidget(m_buttons.AddPush({Command::AddOption, kAddOption, kTipAddOption}));
    buttons->addWidget(m_buttons.AddPush({Command::DeleteOption, kDeleteOption, kTipDeleteOption}));
    buttons->addWidget(m_buttons.AddPush({Command::MakePose, kMakePose, kTipMakePose}));
    buttons->addWidget(m_buttons.AddPush({Command::RunMotion, kRunMotion, kTipRunMotion}));
    buttons->addWidget(m_buttons.AddPush({Command::SaveMotion, kSaveMotion, kTipSaveMotion}));
    buttons->addWidget(m_buttons.AddPush({Command::LoadMotion, kLoadMotion, kTipLoadMotion}));
    buttons->addStretch(1);
    buttons->addWidget(m_movePoses);

    auto* info = new QHBoxLayout;
    info->addWidget(new QLabel(Caption(kInfoPose)));
    info->addWidget(m_poseCombo);
    info->addWidget(new QLabel(Caption(kInfoTime)));
    info->addWidget(m_time);
    info->addWidget(new QLabel(Caption(kInfoTotalTime)));
    info->addWidget(m_totalTime);
    info->addWidget(new QLabel(Caption(kInfoOption)));
    info->addWidget(m_option);
    info->addWidget(new QLabel(Caption(kInfoLength)));
    info->addWidget(m_length);
    info->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_canvas, 1);
    layout->addLayout(info);

    for (QWidget* field :
         std::initializer_list<QWidget*>{m_time, m_totalTime, m_option, m_length}) {
        MoveFocusOnEnter(field);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{m_poseCombo, m_time, m_totalTime, m_option,
                                                      m_length, m_movePoses}) {
        w->installEventFilter(this);
    }
    m_buttons.Connect(this, [this](Command command) { emit CommandTriggered(command); });
}

void MotionEditorPane::ApplyEnabling(const EnabledControls& enabled) {
    m_buttons.ApplyEnabling(enabled);
}

bool MotionEditorPane::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        emit FocusEntered();
    }
    return PaneBox::eventFilter(watched, event);
}

}  // namespace zqx
