#pragma once

// TimelinePane: what the motion and the scenario editor panes share. Its command buttons and
// the "Move ... altogether" check box stand above the frame of the timeline canvas, the info
// controls (a pick list, then text fields) below it. It reports its buttons by command id, a left
// click on its background (Clicked) and the keyboard focus entering one of its info controls or
// the check box (FocusEntered): both select the pane's editing mode (a press on the canvas is the
// canvas's own LeftPressed). It applies its part of the enabling rules. A pane describes itself
// with a TimelinePaneLayout; the subclasses hold what is their own, the canvas among it.

#include <QString>
#include <string>
#include <vector>

#include "core/shell/main_commands.h"
#include "ui/widgets/command_buttons.h"
#include "ui/widgets/pane_box.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLineEdit;

namespace zqx {

// A labelled info control below the canvas.
struct TimelineInfoRow {
    int caption = 0;        // the label (captions.h)
    const char* name = "";  // the control's object name
    bool editable = false;  // a text field the user types into (else read-only)
};

struct TimelinePaneLayout {
    const char* name = "";                  // the pane's object name
    int title = 0;                          // the pane's title caption
    const char* canvasName = "";            // the canvas frame's object name
    std::vector<CommandButtonRow> zoom;     // zoom + and -, text tool buttons
    std::vector<CommandButtonRow> buttons;  // the push buttons after them
    int checkCaption = 0;                   // "Move ... altogether"
    const char* checkName = "";
    TimelineInfoRow pick;                 // the pick list (pose or motion)
    std::vector<TimelineInfoRow> fields;  // the text fields after it, in order
};

class TimelinePane : public PaneBox {
    Q_OBJECT

public:
    void ApplyEnabling(const EnabledControls& enabled);

    // The pick list's names after its first entry "----------" (bytes, as the project lists them).
    void SetPickNames(const std::vector<std::string>& names);
    // Shows `name` in the pick list, or the first entry when it is not among the names.
    void ShowPick(const std::string& name);
    // Shows a text in the info field of layout row `index`.
    void ShowField(std::size_t index, const std::string& text);
    bool MoveAltogetherChecked() const;

signals:
    void CommandTriggered(Command command);
    void FocusEntered();
    // The user chose an entry of the pick list: its name, or empty for the first entry.
    void PickChosen(const std::string& name);
    // The user finished typing into an editable info field (Enter, or the focus left it after
    // the text was changed).
    void FieldEdited(std::size_t index, const QString& text);

protected:
    TimelinePane(const TimelinePaneLayout& layout, QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;

    QFrame* Canvas() const { return m_canvas; }
    // Puts the pane's timeline canvas into the canvas frame, over its whole inside.
    void PlaceCanvas(QWidget* canvas);
    // For a subclass: `widget` placed right under the canvas frame, and `widget` placed in the
    // button row before the "Move ... altogether" check box.
    void AddUnderCanvas(QWidget* widget);
    void AddBeforeCheck(QWidget* widget);
    QCheckBox* MoveAltogether() const { return m_moveAltogether; }
    QComboBox* PickList() const { return m_pick; }
    // The text field of layout row `index` (in the order of TimelinePaneLayout::fields).
    QLineEdit* Field(std::size_t index) const { return m_fields.at(index); }

private:
    CommandButtons m_buttons;
    QFrame* m_canvas;
    QCheckBox* m_moveAltogether;
    QComboBox* m_pick;
    QHBoxLayout* m_buttonRow;
    std::vector<std::string> m_pickNames;
    std::vector<QLineEdit*> m_fields;
};

}  // namespace zqx
