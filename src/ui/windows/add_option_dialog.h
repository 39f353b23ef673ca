#pragma once

// The option window "Add Option": the kind and the length of the LED or buzzer option the motion
// editor's Add Option inserts at the cursor. The "Option" combo lists the option definitions of
// the settings with the first one chosen ("Update" is disabled when there are none); "Length"
// takes seconds. "Update" runs the core's check (UpdateAddOption): a refusal shows its message
// (31 or 32), gives the length field the focus and keeps the window open; otherwise Choice()
// holds the definition, its kind and the length in ticks and the window closes with the accepted
// result. "Cancel" and the close box close it with the rejected result. Enter in the length field
// moves the focus on; Enter elsewhere and Escape do nothing (ModalDialog).

#include <memory>

#include "core/windows/add_option.h"
#include "ui/widgets/modal_dialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace zqx {

class MessageSink;
class QtMessageSink;

class AddOptionDialog : public ModalDialog {
    Q_OBJECT

public:
    using Values = AddOptionValues;

    // Messages go to `messages` (the main window's sink, or a test's).
    AddOptionDialog(const CInitData& settings, MessageSink& messages, QWidget* parent = nullptr);
    // Messages are shown in message boxes over this window.
    explicit AddOptionDialog(const CInitData& settings, QWidget* parent = nullptr);
    ~AddOptionDialog() override;

    void setValues(const Values& values);
    Values values() const;

    // "Update": true when the choice was taken and the window closed.
    bool Update();
    // What "Update" took; valid after the window closed with the accepted result.
    const AddOptionChoice& Choice() const { return m_choice; }

    QComboBox* OptionCombo() const { return m_option; }
    QLineEdit* LengthField() const { return m_length; }
    QPushButton* UpdateButton() const { return m_update; }
    QPushButton* CancelButton() const { return m_cancel; }

private:
    AddOptionDialog(const CInitData& settings, std::unique_ptr<QtMessageSink> own,
                    MessageSink* messages, QWidget* parent);

    const CInitData& m_settings;
    std::unique_ptr<QtMessageSink> m_ownMessages;  // without a sink of the caller's
    MessageSink& m_messages;
    AddOptionChoice m_choice;
    QComboBox* m_option;
    QLineEdit* m_length;
    QPushButton* m_update;
    QPushButton* m_cancel;
};

}  // namespace zqx
