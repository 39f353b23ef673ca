/*
 * Asks, with two radio buttons, whether new servo IDs are initialized or looked up as unused ones.
 * "Register" and "Cancel" both go through Finish, which takes its choice from ServoIdWindowResult
 * and then accepts or rejects. Run shows the window modally and returns m_choice.
 */
#include "ui/windows/servo_id_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/base/captions.h"
#include "ui/widgets/qt_text.h"

namespace zqx {

ServoIdDialog::ServoIdDialog(QWidget* parent)
    : ModalDialog(parent),
      m_initialize(new QRadioButton(Caption(caption::kInitializeServoId))),
      m_findUnused(new QRadioButton(Caption(caption::kLookForFreeServoId))),
      m_register(new QPushButton(Caption(caption::kServoIdRegister))),
      m_cancel(new QPushButton(Caption(caption::kServoIdCancel))) {
    setWindowTitle(Caption(caption::kServoIdTitle));
    auto* group = new QGroupBox(Caption(caption::kServoIdGroup));
    auto* radios = new QVBoxLayout(group);
    radios->addWidget(m_initialize);
    radios->addWidget(m_findUnused);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_register);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    setValues(Values{});

    connect(m_register, &QPushButton::clicked, this, [this] { Finish(true); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { Finish(false); });
    // The close box: cancelled.
    connect(this, &QDialog::rejected, this, [this] { m_choice = ServoIdChoice::Cancelled; });
}

void ServoIdDialog::setValues(const Values& values) {
    // Exactly one button ends up checked. Initialize checks the first, and every other choice,
    // Cancelled included, checks the second.
    m_initialize->setChecked(values.selection == ServoIdChoice::Initialize);
    m_findUnused->setChecked(values.selection != ServoIdChoice::Initialize);
}

ServoIdDialog::Values ServoIdDialog::values() const {
    Values v;
    // The radio state maps back only to Initialize or FindUnused; values() never reports
    // Cancelled.
    v.selection = m_initialize->isChecked() ? ServoIdChoice::Initialize : ServoIdChoice::FindUnused;
    return v;
}

void ServoIdDialog::Finish(bool registerPressed) {
    m_choice = ServoIdWindowResult(values(), registerPressed);
    if (registerPressed) {
        accept();
    } else {
        // reject() emits rejected, so the constructor's handler then sets m_choice to Cancelled,
        // whatever ServoIdWindowResult returned.
        reject();
    }
}

ServoIdChoice ServoIdDialog::Run() {
    // The result code of exec() is not used; the outcome comes only from m_choice.
    exec();
    return m_choice;
}

}  // namespace zqx
