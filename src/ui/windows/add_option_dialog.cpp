/*
 * Builds the Add Option window: a combo of the settings' option definitions and a length field,
 * where "Update" passes the current values to the core check UpdateAddOption and then either
 * stores the choice and accepts or reports the refusal. The two public constructors delegate to a
 * private one that decides where messages go. They go either to the caller's sink or to a
 * QtMessageSink the window owns. The opening values from OpenAddOption are applied last, because
 * setValues bounds the definition index by how many items the combo already holds.
 */
#include "ui/windows/add_option_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/captions.h"
#include "ui/widgets/message_sink.h"
#include "ui/widgets/qt_text.h"

namespace zqx {

// The caller's sink is used, so no sink is owned and m_ownMessages stays empty.
AddOptionDialog::AddOptionDialog(const CInitData& settings, MessageSink& messages, QWidget* parent)
    : AddOptionDialog(settings, nullptr, &messages, parent) {}

// No sink from the caller: an owned QtMessageSink is passed with a null pointer, so the private
// constructor binds m_messages to the owned one.
AddOptionDialog::AddOptionDialog(const CInitData& settings, QWidget* parent)
    : AddOptionDialog(settings, std::make_unique<QtMessageSink>(), nullptr, parent) {}

// m_ownMessages is declared before m_messages, so it already holds the moved-in sink when
// m_messages' initializer dereferences it.
AddOptionDialog::AddOptionDialog(const CInitData& settings, std::unique_ptr<QtMessageSink> own,
                                 MessageSink* messages, QWidget* parent)
    : ModalDialog(parent),
      m_settings(settings),
      m_ownMessages(std::move(own)),
      m_messages(messages != nullptr ? *messages : *m_ownMessages),
      m_option(new QComboBox),
      m_length(new QLineEdit),
      m_update(new QPushButton(Caption(caption::kUpdate))),
      m_cancel(new QPushButton(Caption(caption::kCancel))) {
    // Only an owned sink is tied to this window; a caller's sink is left as it is.
    if (m_ownMessages) {
        m_ownMessages->SetParent(this);
    }
    setWindowTitle(Caption(caption::kAddOptionTitle));
    m_option->setObjectName("addOptionCombo");
    m_length->setObjectName("addOptionLength");
    m_update->setObjectName("addOptionUpdate");
    m_cancel->setObjectName("addOptionCancel");
    for (const std::string& name : OptionDefinitionNames(settings)) {
        m_option->addItem(FromBytes(name));
    }
    // With no definitions the combo is empty and Update stays disabled, so the button cannot
    // submit index -1.
    m_update->setEnabled(m_option->count() > 0);

    auto* form = new QFormLayout;
    form->addRow(Caption(caption::kAddOptionLabel), m_option);
    form->addRow(Caption(caption::kAddOptionLength), m_length);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_update);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    MoveFocusOnEnter(m_length);
    connect(m_update, &QPushButton::clicked, this, [this] { Update(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    // This must follow the combo's filling, because setValues compares the definition with
    // count().
    setValues(OpenAddOption(settings));
}

AddOptionDialog::~AddOptionDialog() = default;

void AddOptionDialog::setValues(const Values& values) {
    // An index at or past count, e.g. 3 with two items, clears the selection (-1) rather than
    // pointing past the list.
    m_option->setCurrentIndex(values.definition < m_option->count() ? values.definition : -1);
    m_length->setText(FromBytes(values.lengthText));
}

AddOptionDialog::Values AddOptionDialog::values() const {
    return Values{m_option->currentIndex(), ToBytes(m_length->text())};
}

bool AddOptionDialog::Update() {
    const AddOptionResult result = UpdateAddOption(values(), m_settings);
    switch (result.status) {
        case AddOptionStatus::Ok:
            m_choice = result.choice;
            accept();
            return true;
        case AddOptionStatus::NoLength:
        case AddOptionStatus::LengthIrregular:
            // The status's integer value is the message number handed to the sink; the window
            // stays open with the length field focused.
            m_messages.Show(static_cast<int>(result.status));
            m_length->setFocus();
            break;
        // NoDefinition shows no message, and Update returns false with the window still open.
        case AddOptionStatus::NoDefinition:
            break;
    }
    return false;
}

}  // namespace zqx
