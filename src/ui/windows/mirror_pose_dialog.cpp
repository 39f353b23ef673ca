/*
 * Shows one table row per servo (name, direction, partner choice, angle rule) and keeps the chosen
 * left/right pairs in m_pairs, which starts from FindMirrorPairs over the copied servo table. A
 * user pick in a row's partner combo goes through OnPartnerChosen into SetMirrorPartner, and
 * ShowPairs then redraws every row's combo and angle text from m_pairs. setValues replaces the
 * pairs only when their size matches the servo count, and values() returns them as they stand.
 * m_partners holds the combos in row order, so row r of the table and m_partners[r] always
 * describe the same servo.
 */
#include "ui/windows/mirror_pose_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/base/captions.h"
#include "ui/widgets/qt_text.h"

namespace zqx {

namespace {

// Column indices of the table; kColumns is the count passed to the table, not a column.
enum Column { kServo = 0, kDirection = 1, kPartner = 2, kAngle = 3, kColumns = 4 };

// Maps a mirror rule to its caption number; TakeNegated, like any value outside the four cases,
// falls out of the switch and gets kMirrorTakeNegated.
int RuleCaption(MirrorRule rule) {
    switch (rule) {
        case MirrorRule::Keep:
            return caption::kMirrorKeep;
        case MirrorRule::Negate:
            return caption::kMirrorNegate;
        case MirrorRule::Take:
            return caption::kMirrorTake;
        case MirrorRule::TakeNegated:
            break;
    }
    return caption::kMirrorTakeNegated;
}

// Cells built here keep every default flag except editing, so the table shows text the user cannot
// type over.
QTableWidgetItem* ReadOnlyItem(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

}  // namespace

MirrorPoseDialog::MirrorPoseDialog(const CServoTable& servos, QWidget* parent)
    : ModalDialog(parent), m_servos(servos), m_pairs(FindMirrorPairs(servos)) {
    using namespace caption;
    setWindowTitle(Caption(kMirrorTitle));
    setObjectName(QStringLiteral("mirrorPoseDialog"));

    auto* note = new QLabel(Caption(kMirrorNote));
    note->setWordWrap(true);

    const int rows = static_cast<int>(m_servos.Size());
    m_table = new QTableWidget(rows, kColumns);
    m_table->setObjectName(QStringLiteral("mirrorTable"));
    m_table->setHorizontalHeaderLabels(
        {Caption(kMirrorColumnServo), Caption(kMirrorColumnDirection),
         Caption(kMirrorColumnPartner), Caption(kMirrorColumnAngle)});
    m_table->verticalHeader()->setVisible(false);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    // Each combo lists "(single)" and then every servo, the row's own servo included, so combo
    // index k + 1 names table row k.
    for (int row = 0; row < rows; ++row) {
        const CServoParamData& servo = m_servos.Rows()[static_cast<std::size_t>(row)];
        m_table->setItem(row, kServo, ReadOnlyItem(FromBytes(servo.Part)));
        m_table->setItem(
            row, kDirection,
            ReadOnlyItem(servo.Rotate != 0 ? QStringLiteral("N") : QStringLiteral("P")));
        auto* choice = new QComboBox;
        choice->setObjectName(QStringLiteral("partner%1").arg(row));
        choice->addItem(Caption(kMirrorSingle));
        for (const CServoParamData& other : m_servos.Rows()) {
            choice->addItem(FromBytes(other.Part));
        }
        m_table->setCellWidget(row, kPartner, choice);
        m_partners.push_back(choice);
        // An empty angle item is placed now because ShowPairs writes into item(row, kAngle) and
        // needs it to exist.
        m_table->setItem(row, kAngle, ReadOnlyItem(QString()));
        // The lambda captures the row by value; activated fires only on a user choice, not on
        // setCurrentIndex from ShowPairs.
        connect(choice, &QComboBox::activated, this,
                [this, row](int index) { OnPartnerChosen(row, index); });
    }
    m_table->resizeColumnsToContents();
    m_table->horizontalHeader()->setStretchLastSection(true);

    m_ok = new QPushButton(Caption(kOk));
    m_ok->setObjectName(QStringLiteral("ok"));
    m_cancel = new QPushButton(Caption(kCancel));
    m_cancel->setObjectName(QStringLiteral("cancel"));
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addWidget(m_table, 1);
    layout->addLayout(buttons);
    resize(560, 480);
    ShowPairs();
}

// Pairs whose partner list has another size than the servo table are ignored, since ShowPairs
// reads partner[row] for every row; the display is refreshed either way.
void MirrorPoseDialog::setValues(const Values& values) {
    if (values.pairs.partner.size() == m_servos.Size()) {
        m_pairs = values.pairs;
    }
    ShowPairs();
}

// Returns nullptr for a row outside 0..rows-1 rather than indexing past the combo list.
QComboBox* MirrorPoseDialog::PartnerChoice(int row) const {
    if (row < 0 || row >= static_cast<int>(m_partners.size())) {
        return nullptr;
    }
    return m_partners[static_cast<std::size_t>(row)];
}

void MirrorPoseDialog::OnPartnerChosen(int row, int index) {
    // The combo index is shifted down by one, so "(single)" at index 0 passes -1 and index k + 1
    // passes row k.
    SetMirrorPartner(m_pairs, row, index - 1);
    ShowPairs();
}

// Redraws all rows, not just the chosen one, because a new pairing can also change the former
// partners' rows.
void MirrorPoseDialog::ShowPairs() {
    for (int row = 0; row < static_cast<int>(m_partners.size()); ++row) {
        // Blocks the combo's signals while its index is set in code, so the redraw emits nothing
        // from the combo.
        const QSignalBlocker block(m_partners[static_cast<std::size_t>(row)]);
        m_partners[static_cast<std::size_t>(row)]->setCurrentIndex(
            m_pairs.partner[static_cast<std::size_t>(row)] + 1);
        m_table->item(row, kAngle)
            ->setText(Caption(RuleCaption(MirrorRuleOfRow(m_servos, m_pairs, row))));
    }
}

}  // namespace zqx
