#pragma once

// The list controls of the configuration windows: a QTreeWidget used as a flat list with column
// titles from the caption table, whole rows selected one at a time, and its rows' texts set from
// the core's row texts (names are shown as stored: UTF-8, else CP932).

#include <QLineEdit>
#include <QTreeWidget>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

namespace zqx {

struct ListColumn {
    int caption;  // caption number of the title
    int width;    // in digits of the list's font (the title is never cut)
};

// A flat single-selection list with these columns, wide enough to show them all; the last
// column takes the rest of the width.
QTreeWidget* MakeRecordList(std::initializer_list<ListColumn> columns);

// The texts of a list's rows; rows are added or removed to match, the selection stays where it
// still exists.
void ShowListRows(QTreeWidget* list, const std::vector<std::vector<std::string>>& rows);

template <std::size_t N>
void ShowListRows(QTreeWidget* list, const std::vector<std::array<std::string, N>>& rows) {
    std::vector<std::vector<std::string>> texts;
    texts.reserve(rows.size());
    for (const auto& row : rows) {
        texts.emplace_back(row.begin(), row.end());
    }
    ShowListRows(list, texts);
}

// Selects row `row` of a list without reporting it (-1 clears the selection).
void SelectListRow(QTreeWidget* list, int row);
// The selected row of a list, or -1.
int SelectedListRow(const QTreeWidget* list);

// A name field of a record: at most `characters` characters, and no ',' (the project file
// separates its values with it).
QLineEdit* MakeNameField(int characters);
// A text field for at most `characters` characters, sized for them.
QLineEdit* MakeTextField(int characters);

}  // namespace zqx
