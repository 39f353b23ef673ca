#pragma once

// The servo list of the pose editor: twelve columns, one row per servo of the current pose,
// full-row selection. It shows what RefreshServoList (core) computed: the texts, the grey text
// of servos not used and the list colour of every second row; it decides nothing itself.
//
// One row is selected, the current one, which the pose editor shows and edits. While the servo
// curve strip is shown several rows may be selected (SetMultipleSelection) with Ctrl and Shift;
// the current row still is the one the pose editor works on.

#include <QTreeWidget>
#include <vector>

#include "core/editors/servo_list.h"

namespace zqx {

class ServoListWidget : public QTreeWidget {
    Q_OBJECT

public:
    explicit ServoListWidget(QWidget* parent = nullptr);

    // Column titles in the current language, and column widths that fit them.
    void SetColumnTitles();
    // Shows the rows of a refresh. When the row count changed the list is rebuilt and row 0 is
    // selected; otherwise the texts and colours are updated in place and the selection stays.
    void Show(const ServoListView& view);
    // Empties the list (no project).
    void ClearRows();

    // The selected row, or -1.
    int SelectedRow() const;
    void SelectRow(int row);

    // Several rows may be selected (on), or only the current one (off: a selection of several
    // rows shrinks to the current row).
    void SetMultipleSelection(bool on);
    // Every selected row, ascending.
    std::vector<int> SelectedRows() const;

signals:
    // The selection moved to `row` (-1: none).
    void RowSelected(int row);
    // The set of selected rows changed; `rows` ascending.
    void RowsSelected(const std::vector<int>& rows);
};

// A colour of the 0x00BBGGRR form as a QColor.
QColor ColorFromBgr(std::uint32_t bgr);

}  // namespace zqx
