/*
 * Builds and runs the G-sensor window as a grid with one row per direction, each row holding the G
 * fields, a time field and a combo that assigns a motion slot, above a progress bar and the two
 * buttons. setValues and values move GSensorValues between the widgets and byte strings. Every
 * G-field edit calls ClampFields, which reads the whole table, lets ClampGSensorFields adjust it
 * and writes back only the fields that changed; m_clamping stops the writes from re-entering.
 * Confirm stores the rows into the project's events, then either closes the window or, when a
 * robot was connected at construction, writes the event table through Transfer.
 */
#include "ui/windows/gsensor_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/captions.h"
#include "core/base/language.h"
#include "core/link/board_tables.h"
#include "core/model/project_data.h"
#include "ui/widgets/message_sink.h"
#include "ui/widgets/procedure_runner.h"
#include "ui/widgets/qt_text.h"
#include "ui/windows/gsensor_axes_picture.h"

namespace zqx {

namespace {

// The progress bar runs from 0 to this value; the bar is handed to RunProcedure during a transfer,
// and Transfer puts it back to 0 afterwards.
constexpr int kProgressMax = 100;
constexpr int kFieldWidth = 52;

// A column header: the text in its colour on white, centred.
QLabel* Header(int captionNumber, const QColor& colour = QColor(0, 0, 0)) {
    // Without setAutoFillBackground the label does not paint its palette's white Window colour,
    // and the group box shows through behind the text.
    auto* label = new QLabel(Caption(captionNumber));
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setFrameShape(QFrame::Box);
    label->setContentsMargins(4, 1, 4, 1);
    return label;
}

// The maximum length comes from the core's kGSensorFieldChars, so a field cannot hold more
// characters than the core's values take.
QLineEdit* Field(const QString& name) {
    auto* field = new QLineEdit;
    field->setObjectName(name);
    field->setMaxLength(kGSensorFieldChars);
    field->setFixedWidth(kFieldWidth);
    field->setAlignment(Qt::AlignRight);
    MoveFocusOnEnter(field);
    return field;
}

}  // namespace

// m_confirm's caption reads m_transfers, which is declared and so initialised before it. The
// caption is fixed here and does not follow later connection changes. m_motionSlots is counted
// once from the project and is used both for the combo choices and for loading and storing events.
CEventDlg1::CEventDlg1(CProjectData& project, ProcedureRunner* runner, MessageSink& messages,
                       QWidget* parent)
    : ModalDialog(parent),
      m_project(project),
      m_runner(runner),
      m_messages(messages),
      m_motionSlots(GSensorMotionSlots(project)),
      m_transfers(runner != nullptr && runner->Connected()),
      m_picture(new GSensorAxesPicture),
      m_progress(new QProgressBar),
      m_confirm(new QPushButton(Caption(m_transfers ? caption::kTransfer : caption::kUpdate))),
      m_close(new QPushButton(Caption(caption::kClose))) {
    setWindowTitle(Caption(caption::kGSensorTitle));
    m_picture->setObjectName("gsensorPicture");
    m_progress->setObjectName("gsensorProgress");
    m_confirm->setObjectName("gsensorConfirm");
    m_close->setObjectName("gsensorClose");
    m_progress->setRange(0, kProgressMax);
    m_progress->setValue(0);

    auto* group = new QGroupBox(Caption(caption::kGSensorGroup));
    auto* grid = new QGridLayout(group);
    grid->setHorizontalSpacing(4);
    // Axis a's header starts at column 1 + 2a and spans two columns, matching its minimum and
    // maximum fields at columns 1 + f. For GY (a = 1) the header covers columns 3 and 4, where
    // fields f = 2 and 3 sit. The header caption numbers are taken as consecutive from kGSensorGx.
    const std::array<QColor, 3> colours{kGSensorXColor, kGSensorYColor, kGSensorZColor};
    for (int axis = 0; axis < 3; ++axis) {
        grid->addWidget(Header(caption::kGSensorGx + axis, colours[static_cast<std::size_t>(axis)]),
                        0, 1 + 2 * axis, 1, 2);
    }
    // The G fields fill columns 1 to 6, so the time field and the assignment combo follow at
    // columns 7 and 8.
    grid->addWidget(Header(caption::kGSensorTime), 0, 7);
    grid->addWidget(Header(caption::kGSensorAssign), 0, 8);

    // The choices are built once and copied into every row's combo, so all the rows offer the same
    // items in the same order.
    const std::vector<std::string> choices = GSensorAssignChoices(m_motionSlots, UILanguage());
    for (int r = 0; r < kGSensorDirections; ++r) {
        RowWidgets& row = m_rows[static_cast<std::size_t>(r)];
        grid->addWidget(new QLabel(Caption(caption::kGSensorDirection1 + r)), r + 1, 0);
        for (int f = 0; f < kGSensorFieldsPerRow; ++f) {
            QLineEdit* field = Field(QStringLiteral("gsensorG%1_%2").arg(r).arg(f));
            row.g[static_cast<std::size_t>(f)] = field;
            grid->addWidget(field, r + 1, 1 + f);
            // textChanged also fires on programmatic setText. That is why ClampFields checks
            // m_clamping before reading the table.
            connect(field, &QLineEdit::textChanged, this, [this] { ClampFields(); });
        }
        row.time = Field(QStringLiteral("gsensorTime%1").arg(r));
        grid->addWidget(row.time, r + 1, 7);
        row.assign = new QComboBox;
        row.assign->setObjectName(QStringLiteral("gsensorAssign%1").arg(r));
        row.assign->setMaxVisibleItems(20);
        for (const std::string& choice : choices) {
            row.assign->addItem(FromBytes(choice));
        }
        grid->addWidget(row.assign, r + 1, 8);
    }
    // Only the combo column stretches, so any extra width goes to the assignment choices rather
    // than to the fixed-width fields.
    grid->setColumnStretch(8, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_progress, 1);
    buttons->addWidget(m_confirm);
    buttons->addWidget(m_close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_picture, 0, Qt::AlignHCenter);
    layout->addWidget(group);
    layout->addLayout(buttons);
    // SetFixedSize sizes the window to its layout and stops the user from resizing it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_confirm, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    // setValues ends with a single ClampFields, so values loaded from the project are clamped
    // before the window is shown.
    setValues(OpenGSensorEvents(project.Events, m_motionSlots));
}

CEventDlg1::~CEventDlg1() = default;

// at() throws std::out_of_range for a row or field outside the arrays rather than reading past
// them.
QLineEdit* CEventDlg1::GField(int row, int field) const {
    return m_rows.at(static_cast<std::size_t>(row)).g.at(static_cast<std::size_t>(field));
}

QLineEdit* CEventDlg1::TimeField(int row) const {
    return m_rows.at(static_cast<std::size_t>(row)).time;
}

QComboBox* CEventDlg1::AssignCombo(int row) const {
    return m_rows.at(static_cast<std::size_t>(row)).assign;
}

void CEventDlg1::setValues(const Values& values) {
    // The clamp runs once over the whole table afterwards, not for every field set here.
    m_clamping = true;
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        const GSensorRow& source = values.rows[r];
        RowWidgets& row = m_rows[r];
        for (std::size_t f = 0; f < row.g.size(); ++f) {
            row.g[f]->setText(FromBytes(source.g[f]));
        }
        row.time->setText(FromBytes(source.time));
        // An assignment at or past the combo's item count becomes -1, meaning no selection, and
        // values() then reads -1 back for that row. For example, with 10 items, an assignment of
        // 12 gives -1.
        row.assign->setCurrentIndex(source.assignment < row.assign->count() ? source.assignment
                                                                            : -1);
    }
    m_clamping = false;
    ClampFields();
}

CEventDlg1::Values CEventDlg1::values() const {
    Values values;
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        GSensorRow& target = values.rows[r];
        const RowWidgets& row = m_rows[r];
        for (std::size_t f = 0; f < row.g.size(); ++f) {
            target.g[f] = ToBytes(row.g[f]->text());
        }
        target.time = ToBytes(row.time->text());
        // currentIndex() is -1 when no item is chosen, and that -1 is passed through to the core
        // unchanged.
        target.assignment = row.assign->currentIndex();
    }
    return values;
}

void CEventDlg1::ClampFields() {
    if (m_clamping) {
        return;
    }
    Values clamped = values();
    // When ClampGSensorFields reports false, nothing is written back and the fields keep exactly
    // what was typed.
    if (!ClampGSensorFields(clamped)) {
        return;
    }
    m_clamping = true;
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        for (std::size_t f = 0; f < m_rows[r].g.size(); ++f) {
            QLineEdit* field = m_rows[r].g[f];
            const QString text = FromBytes(clamped.rows[r].g[f]);
            // Only fields whose text differs are set, so the field being edited keeps its cursor
            // unless the clamp changed it. Time fields and combos are never touched here.
            if (field->text() != text) {
                field->setText(text);
            }
        }
    }
    m_clamping = false;
}

bool CEventDlg1::Confirm() {
    if (m_transfers) {
        return Transfer();
    }
    // Update stores into the project in place and closes the window; Stored() then reports true to
    // the caller.
    StoreGSensorEvents(values(), m_motionSlots, m_project.Events);
    m_stored = true;
    accept();
    return true;
}

bool CEventDlg1::Transfer() {
    // A missing or busy runner refuses the transfer before anything is stored, so the project
    // stays unchanged.
    if (m_runner == nullptr || m_runner->Busy()) {
        return false;
    }
    // The rows are stored before the write, so a failed write still leaves the project updated and
    // Stored() true.
    StoreGSensorEvents(values(), m_motionSlots, m_project.Events);
    m_stored = true;
    const GSensorEventImageBytes image = GSensorEventImage(m_project.Events);
    auto run = RunProcedure(
        *m_runner, {this, m_progress, nullptr}, [image](SerialPort* port, LinkReporter& reporter) {
            return WriteBoardTable(RobotLink(port), BoardTable::Events, image, reporter);
        });
    // With no run result the method returns at once: no messages are shown and the progress bar is
    // not reset.
    if (!run.has_value()) {
        return false;
    }
    // Messages are shown whatever the write's status, including those that come before a failed
    // block.
    for (const LinkMessage& m : run->messages) {
        m_messages.Show(m.number, std::vector<TextArg>(m.args.begin(), m.args.end()), m.extra);
    }
    m_progress->setValue(0);
    if (run->result.status != TableWriteStatus::Written) {
        return false;
    }
    accept();
    return true;
}

}  // namespace zqx
