/*
 * Builds the capture selection window from prepared rows: a flat, full-row, multi-select list
 * whose column titles and widths come from kColumns. Rows whose selected flag is set are
 * preselected through setValues. OK passes the selected row indices to CaptureSelection::Apply and
 * then accepts; Cancel rejects and calls nothing on the selection. Each time the window is shown
 * the list takes the focus.
 */
#include "ui/windows/capture_selection_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/base/captions.h"
#include "ui/widgets/qt_text.h"

namespace zqx {

namespace {

// Column titles and widths (pixels) in column order.
struct ColumnDef {
    int caption;
    int width;
};
// Order and count must match capture_selection_column::kCount and each row's columns.
constexpr ColumnDef kColumns[capture_selection_column::kCount] = {
    {caption::kCaptureSelColumnIndex, 50},  {caption::kCaptureSelColumnName, 140},
    {caption::kCaptureSelColumnId, 40},     {caption::kCaptureSelColumnAngle, 70},
    {caption::kCaptureSelColumnGroup, 110}, {caption::kCaptureSelColumnTorque, 100},
};

}  // namespace

CaptureSelectionDialog::CaptureSelectionDialog(const std::vector<CaptureSelectionRow>& rows,
                                               CaptureSelection& selection, QWidget* parent)
    : ModalDialog(parent),
      m_selection(selection),
      m_list(new QTreeWidget),
      m_ok(new QPushButton(Caption(caption::kCaptureSelUpdate))),
      m_cancel(new QPushButton(Caption(caption::kCaptureSelClose))),
      m_threshold(new QCheckBox(Caption(caption::kCaptureSelThreshold))) {
    setWindowTitle(Caption(caption::kCaptureSelectionTitle));
    m_list->setObjectName("captureSelectionList");
    m_ok->setObjectName("captureSelectionOk");
    m_cancel->setObjectName("captureSelectionCancel");
    m_list->setRootIsDecorated(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setColumnCount(capture_selection_column::kCount);
    QStringList titles;
    int width = 0;
    for (int c = 0; c < capture_selection_column::kCount; ++c) {
        titles << Caption(kColumns[c].caption);
        m_list->setColumnWidth(c, kColumns[c].width);
        width += kColumns[c].width;
    }
    m_list->setHeaderLabels(titles);
    // The minimum width is the column widths' sum plus 24: 50+140+40+70+110+100 = 510, so 534
    // pixels, by 360 high.
    m_list->setMinimumSize(width + 24, 360);
    for (const CaptureSelectionRow& row : rows) {
        QStringList texts;
        // Texts are taken in column order; a row with fewer texts leaves its later columns blank.
        for (const std::string& text : row.columns) {
            texts << FromBytes(text);
        }
        m_list->addTopLevelItem(new QTreeWidgetItem(texts));
    }
    // These are the indices of the rows that open selected, fed through the same path as
    // setValues.
    std::vector<int> selected;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        if (rows[static_cast<std::size_t>(i)].selected) {
            selected.push_back(i);
        }
    }
    setValues({selected});

    // The box is added to the layout but checked and hidden.
    m_threshold->setChecked(true);
    m_threshold->setVisible(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_threshold);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &CaptureSelectionDialog::Confirm);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CaptureSelectionDialog::setValues(const Values& values) {
    m_list->clearSelection();
    for (const int row : values.selectedRows) {
        // Indices with no row, e.g. past the end, get a null item and are skipped.
        if (QTreeWidgetItem* item = m_list->topLevelItem(row)) {
            item->setSelected(true);
        }
    }
}

CaptureSelectionDialog::Values CaptureSelectionDialog::values() const {
    Values v;
    // Indices come out in ascending row order, whatever order the rows were clicked in.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        if (m_list->topLevelItem(i)->isSelected()) {
            v.selectedRows.push_back(i);
        }
    }
    return v;
}

void CaptureSelectionDialog::showEvent(QShowEvent* event) {
    ModalDialog::showEvent(event);
    // The focus is set after the base class's show handling.
    m_list->setFocus(Qt::OtherFocusReason);
}

void CaptureSelectionDialog::Confirm() {
    // The selection changes only here, before the window accepts.
    m_selection.Apply(values().selectedRows);
    accept();
}

}  // namespace zqx
