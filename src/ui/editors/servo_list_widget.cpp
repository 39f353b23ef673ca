/*
 * Shows the servo list as a flat multi-column tree and reports selection by row index. RowSelected
 * follows the current item and RowsSelected the whole selection. Both are normally driven by Qt's
 * own signals. Show fills the rows from a ServoListView, blocks those signals while it rebuilds
 * and emits them itself afterwards. SetColumnTitles sizes the columns from dialog units and title
 * widths, and ColorFromBgr turns the core's packed colours into QColor.
 */
#include "ui/editors/servo_list_widget.h"

#include <QBrush>
#include <QColor>
#include <QHeaderView>

#include "core/base/captions.h"
#include "ui/widgets/qt_text.h"

namespace zqx {

namespace {

// Column titles and widths in dialog units (a quarter of the average character width).
struct ColumnDef {
    int caption;
    int dialogUnits;
};
// Entries must follow the servo_list_column indices, because column i takes its title and width
// from entry i.
constexpr ColumnDef kColumns[servo_list_column::kCount] = {
    {caption::kColumnIndex, 30},     {caption::kColumnName, 100},
    {caption::kColumnId, 30},        {caption::kColumnAngle, 50},
    {caption::kColumnMaxAngle, 50},  {caption::kColumnMinAngle, 50},
    {caption::kColumnDirection, 30}, {caption::kColumnMaxTorque, 50},
    {caption::kColumnSlope, 70},     {caption::kColumnGroup, 80},
    {caption::kColumnTorque, 50},    {caption::kColumnUse, 50},
};

}  // namespace

// The lowest byte is red, the next green, the third blue; higher bits are ignored. Example:
// 0x00FF0000 gives (0, 0, 255).
QColor ColorFromBgr(std::uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

ServoListWidget::ServoListWidget(QWidget* parent) : QTreeWidget(parent) {
    // A flat list: one column per entry of kColumns, no root decoration, whole rows selected, one
    // at a time until SetMultipleSelection switches it.
    setColumnCount(servo_list_column::kCount);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    header()->setStretchLastSection(false);
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
                emit RowSelected(current != nullptr ? indexOfTopLevelItem(current) : -1);
            });
    connect(this, &QTreeWidget::itemSelectionChanged, this,
            [this] { emit RowsSelected(SelectedRows()); });
}

void ServoListWidget::SetColumnTitles() {
    QStringList titles;
    for (const ColumnDef& c : kColumns) {
        titles << Caption(c.caption);
    }
    setHeaderLabels(titles);
    const QFontMetrics metrics(font());
    const QFontMetrics headerMetrics(header()->font());
    const int margin = headerMetrics.horizontalAdvance(QStringLiteral("MM"));
    for (int i = 0; i < servo_list_column::kCount; ++i) {
        // A dialog unit is a quarter of the average character width. Example: 100 units at an
        // average width of 7 gives 175 px. The column takes the larger of that and its title's
        // width plus an "MM" margin.
        const int units = kColumns[i].dialogUnits * metrics.averageCharWidth() / 4;
        const int title = headerMetrics.horizontalAdvance(titles[i]) + margin;
        setColumnWidth(i, std::max(units, title));
    }
}

void ServoListWidget::Show(const ServoListView& view) {
    const int count = static_cast<int>(view.rows.size());
    // A rebuild happens when the view says so or the row count differs. Otherwise texts and
    // colours are updated in place and the selection is kept.
    const bool rebuild = view.rebuilt || topLevelItemCount() != count;
    // Blocking keeps the clear and refill from reporting intermediate rows. The resulting
    // selection is reported explicitly below.
    QSignalBlocker blocker(this);
    if (rebuild) {
        clear();
        QList<QTreeWidgetItem*> items;
        for (int i = 0; i < count; ++i) {
            items << new QTreeWidgetItem;
        }
        addTopLevelItems(items);
    }
    for (int i = 0; i < count; ++i) {
        const ServoListRow& row = view.rows[static_cast<std::size_t>(i)];
        QTreeWidgetItem* item = topLevelItem(i);
        const QBrush text(ColorFromBgr(row.textColor));
        const QBrush background(ColorFromBgr(row.background));
        for (int c = 0; c < servo_list_column::kCount; ++c) {
            item->setText(c, FromBytes(row.columns[static_cast<std::size_t>(c)]));
            item->setForeground(c, text);
            item->setBackground(c, background);
        }
    }
    // After a rebuild with rows, the first row becomes current and row 0 is reported. A rebuild to
    // zero rows reports only an empty RowsSelected.
    if (rebuild && count > 0) {
        setCurrentItem(topLevelItem(0));
        blocker.unblock();
        emit RowSelected(0);
    }
    if (rebuild) {
        blocker.unblock();
        emit RowsSelected(SelectedRows());
    }
}

void ServoListWidget::ClearRows() {
    // Unlike Show, signals are not blocked here.
    clear();
}

int ServoListWidget::SelectedRow() const {
    QTreeWidgetItem* item = currentItem();
    return item != nullptr ? indexOfTopLevelItem(item) : -1;
}

// Any row out of range, -1 included, leaves no current item. The change goes through Qt's signals,
// so RowSelected is emitted.
void ServoListWidget::SelectRow(int row) {
    if (row >= 0 && row < topLevelItemCount()) {
        setCurrentItem(topLevelItem(row));
    } else {
        setCurrentItem(nullptr);
    }
}

// Going back to single selection trims the selection to the current row and reports it only when
// something changed. Example: rows 1, 3 and 4 selected with 3 current leaves {3}, and
// RowsSelected({3}) is emitted.
void ServoListWidget::SetMultipleSelection(bool on) {
    if (on) {
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        return;
    }
    setSelectionMode(QAbstractItemView::SingleSelection);
    QTreeWidgetItem* current = currentItem();
    if (selectedItems().size() > 1 || (current != nullptr && !current->isSelected())) {
        QSignalBlocker blocker(this);
        clearSelection();
        if (current != nullptr) {
            current->setSelected(true);
        }
        blocker.unblock();
        emit RowsSelected(SelectedRows());
    }
}

// Scanning the items in order yields the rows in ascending order, as ServoRowsSelected promises.
std::vector<int> ServoListWidget::SelectedRows() const {
    std::vector<int> rows;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (topLevelItem(i)->isSelected()) {
            rows.push_back(i);
        }
    }
    return rows;
}

}  // namespace zqx
