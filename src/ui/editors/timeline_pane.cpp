/*
 * Builds a titled timeline pane from a TimelinePaneLayout: a button row (zoom text buttons, push
 * buttons, a stretch, the move-altogether check box), a frame waiting for the canvas, and an info
 * row with the pick list and labelled fields. The canvas itself goes in later through PlaceCanvas,
 * and extra widgets through AddUnderCanvas and AddBeforeCheck. User actions leave as signals:
 * CommandTriggered, PickChosen, FieldEdited with the field's index, and FocusEntered from the
 * event filter. SetPickNames keeps m_pickNames and the combo entries in step, with combo index =
 * name index + 1.
 */
#include "ui/editors/timeline_pane.h"

#include <algorithm>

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
#include <algorithm>

#include "core/base/captions.h"
#include "ui/widgets/modal_dialog.h"
#include "ui/widgets/pane_widgets.h"
#include "ui/widgets/qt_text.h"

namespace zqx {

namespace {

// The pick list's first entry: no name.
constexpr const char* kFirstPickEntry = "----------";

}  // namespace

TimelinePane::TimelinePane(const TimelinePaneLayout& layout, QWidget* parent)
    : PaneBox(parent),
      m_canvas(MakeCanvasFrame()),
      m_moveAltogether(new QCheckBox(Caption(layout.checkCaption))),
      m_pick(new QComboBox),
      m_buttonRow(new QHBoxLayout) {
    setObjectName(QString::fromLatin1(layout.name));
    setTitle(Caption(layout.title));
    m_canvas->setObjectName(QString::fromLatin1(layout.canvasName));
    m_moveAltogether->setObjectName(QString::fromLatin1(layout.checkName));
    m_pick->setObjectName(QString::fromLatin1(layout.pick.name));
    m_pick->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Keeps the list at least twelve characters wide however short its entries are.
    m_pick->setMinimumContentsLength(12);

    auto* buttons = m_buttonRow;
    for (const CommandButtonRow& row : layout.zoom) {
        buttons->addWidget(m_buttons.AddText(row));
    }
    for (const CommandButtonRow& row : layout.buttons) {
        buttons->addWidget(m_buttons.AddPush(row));
    }
    buttons->addStretch(1);
    buttons->addWidget(m_moveAltogether);

    auto* info = new QHBoxLayout;
    info->addWidget(new QLabel(Caption(layout.pick.caption)));
    info->addWidget(m_pick);
    for (const TimelineInfoRow& row : layout.fields) {
        QLineEdit* field = MakeInfoField();
        field->setObjectName(QString::fromLatin1(row.name));
        field->setReadOnly(!row.editable);
        // Read-only fields get no connection and never emit FieldEdited.
        if (row.editable) {
            // Only what the user typed: the field also finishes when the focus merely passes.
            connect(field, &QLineEdit::editingFinished, this,
                    [this, field, index = m_fields.size()] {
                        if (field->isModified()) {
                            // Clearing the flag stops a later focus pass without typing from
                            // emitting the same text again.
                            field->setModified(false);
                            emit FieldEdited(index, field->text());
                        }
                    });
        }
        info->addWidget(new QLabel(Caption(row.caption)));
        info->addWidget(field);
        m_fields.push_back(field);
    }
    info->addStretch(1);

    auto* column = new QVBoxLayout(this);
    column->addLayout(buttons);
    column->addWidget(m_canvas, 1);
    column->addLayout(info);

    // Enter in a field moves the focus on; the focus entering an info control or the check box
    // selects the pane.
    for (QLineEdit* field : m_fields) {
        MoveFocusOnEnter(field);
        // Only the fields, the pick list and the check box are filtered; the buttons and the
        // canvas do not raise FocusEntered here.
        field->installEventFilter(this);
    }
    m_pick->installEventFilter(this);
    m_moveAltogether->installEventFilter(this);
    m_buttons.Connect(this, [this](Command command) { emit CommandTriggered(command); });
    connect(m_pick, &QComboBox::activated, this, [this](int index) {
        // Index 0 is the dash entry and gives the empty name; index i > 0 gives m_pickNames[i -
        // 1], e.g. index 2 gives the second name. The upper bound covers a combo with more entries
        // than names.
        const bool named = index > 0 && static_cast<std::size_t>(index) <= m_pickNames.size();
        emit PickChosen(named ? m_pickNames[static_cast<std::size_t>(index - 1)] : std::string());
    });
    // Even with no names the combo holds its dash entry, so index 0 is always present.
    SetPickNames({});
}

void TimelinePane::SetPickNames(const std::vector<std::string>& names) {
    m_pickNames = names;
    m_pick->clear();
    m_pick->addItem(QString::fromLatin1(kFirstPickEntry));
    for (const std::string& name : names) {
        m_pick->addItem(FromBytes(name));
    }
}

void TimelinePane::ShowPick(const std::string& name) {
    const auto found = std::find(m_pickNames.begin(), m_pickNames.end(), name);
    m_pick->setCurrentIndex(
        found == m_pickNames.end() ? 0 : static_cast<int>(found - m_pickNames.begin()) + 1);
}

void TimelinePane::ShowField(std::size_t index, const std::string& text) {
    // An index past the fields is ignored.
    if (index < m_fields.size()) {
        m_fields[index]->setText(FromBytes(text));
    }
}

bool TimelinePane::MoveAltogetherChecked() const {
    return m_moveAltogether->isChecked();
}

void TimelinePane::AddUnderCanvas(QWidget* widget) {
    // The layout is the QVBoxLayout made in the constructor; each new widget goes right under the
    // canvas frame, above earlier additions.
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->insertWidget(column->indexOf(m_canvas) + 1, widget);
}

void TimelinePane::AddBeforeCheck(QWidget* widget) {
    // The stretch comes before the check box, so added widgets sit at the right end, each new one
    // between the earlier ones and the check box.
    m_buttonRow->insertWidget(m_buttonRow->indexOf(m_moveAltogether), widget);
}

void TimelinePane::ApplyEnabling(const EnabledControls& enabled) {
    m_buttons.ApplyEnabling(enabled);
}

void TimelinePane::PlaceCanvas(QWidget* canvas) {
    auto* inside = new QVBoxLayout(m_canvas);
    inside->setContentsMargins(0, 0, 0, 0);
    inside->addWidget(canvas);
    // The frame's own minimum would let the pane squeeze the canvas below its rows (when the
    // curve strip takes a part of the pane): the frame keeps room for the whole canvas.
    m_canvas->setMinimumHeight(
        std::max(m_canvas->minimumHeight(), canvas->minimumHeight() + 2 * m_canvas->frameWidth()));
}

bool TimelinePane::eventFilter(QObject* watched, QEvent* event) {
    // The event is always passed on; FocusIn only adds the signal.
    if (event->type() == QEvent::FocusIn) {
        emit FocusEntered();
    }
    return PaneBox::eventFilter(watched, event);
}

}  // namespace zqx
