/*
 * Builds flat single-selection tree widgets with font-sized columns. It refreshes their rows in
 * place and selects rows with signals blocked, so the owning window only hears about changes the
 * user makes. It also makes length-limited text and name fields.
 */
#include "ui/widgets/record_list.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

#include "ui/widgets/pane_widgets.h"
#include "ui/widgets/qt_text.h"

namespace zqx {

QTreeWidget* MakeRecordList(std::initializer_list<ListColumn> columns) {
    auto* list = new QTreeWidget;
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setAllColumnsShowFocus(true);
    list->setColumnCount(static_cast<int>(columns.size()));
    const QFontMetrics metrics(list->font());
    QStringList titles;
    int width = 0;
    int c = 0;
    for (const ListColumn& column : columns) {
        titles << Caption(column.caption);
        // Wide enough for the number of digits (the widest characters of a number) or the title.
        const int w = std::max(metrics.horizontalAdvance(QString(column.width, QChar('0'))),
                               metrics.horizontalAdvance(titles.back())) +
                      16;
        list->setColumnWidth(c++, w);
        width += w;
    }
    list->setHeaderLabels(titles);
    // The list is at least the sum of its column widths plus 24 pixels.
    list->setMinimumWidth(width + 24);
    return list;
}

void ShowListRows(QTreeWidget* list, const std::vector<std::vector<std::string>>& rows) {
    // With signals blocked, replacing rows emits no selection or item-change signals to the
    // window.
    const QSignalBlocker block(list);
    const int count = static_cast<int>(rows.size());
    // Rows are removed and appended only at the end, so the remaining items keep their index and a
    // selected row that still exists stays selected.
    while (list->topLevelItemCount() > count) {
        delete list->takeTopLevelItem(list->topLevelItemCount() - 1);
    }
    while (list->topLevelItemCount() < count) {
        list->addTopLevelItem(new QTreeWidgetItem);
    }
    for (int r = 0; r < count; ++r) {
        QTreeWidgetItem* item = list->topLevelItem(r);
        const std::vector<std::string>& texts = rows[static_cast<std::size_t>(r)];
        // Only as many columns as the row has texts are set; any further columns keep their
        // earlier text.
        for (int c = 0; c < static_cast<int>(texts.size()); ++c) {
            item->setText(c, FromBytes(texts[static_cast<std::size_t>(c)]));
        }
    }
}

void SelectListRow(QTreeWidget* list, int row) {
    const QSignalBlocker block(list);
    // A negative or out-of-range row yields no item, which clears both the selection and the
    // current item.
    QTreeWidgetItem* item = row >= 0 ? list->topLevelItem(row) : nullptr;
    list->clearSelection();
    list->setCurrentItem(item);
    if (item != nullptr) {
        item->setSelected(true);
        list->scrollToItem(item);
    }
}

int SelectedListRow(const QTreeWidget* list) {
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    // Single selection makes the first selected item the only one.
    return selected.isEmpty() ? -1 : list->indexOfTopLevelItem(selected.front());
}

QLineEdit* MakeNameField(int characters) {
    QLineEdit* field = MakeTextField(characters);
    // The validator rejects any text containing a comma, so none can be typed; the length limit
    // comes from MakeTextField.
    field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^,]*")), field));
    return field;
}

QLineEdit* MakeTextField(int characters) {
    auto* field = new QLineEdit;
    field->setMaxLength(characters);
    SizeForCharacters(field, characters);
    return field;
}

}  // namespace zqx
