/*
 * Makes message bodies from a number, a caption or a ready text, and provides two sinks: one that
 * shows modal boxes and one that records entries for tests. The number-based Show and Ask
 * overloads pack a Message and pass it to the virtual Show or Ask, so both sinks see the same
 * messages.
 */
#include "ui/widgets/message_sink.h"

#include <QMessageBox>
#include <QPushButton>

#include "core/base/captions.h"
#include "ui/widgets/qt_text.h"

namespace zqx {

Message Message::Of(const LinkMessage& message) {
    Message m;
    m.number = message.number;
    m.args.assign(message.args.begin(), message.args.end());
    m.extra = message.extra;
    return m;
}

// The body comes from one of three sources, tried in order: ready text, then caption, then
// formatted number. Extra text is always appended; for example, caption 5 with extra " 1, 2" gives
// caption text 5 followed by " 1, 2".
std::string Message::Text() const {
    if (!body.empty()) {
        return body + extra;
    }
    if (caption != 0) {
        return LoadCaption(caption) + extra;
    }
    return FormatText(GetUIText(number), args) + extra;
}

// Calling Show through the base class gets the base's default, the warning icon.
void MessageSink::Show(int number, std::vector<TextArg> args, std::string extra) {
    Message message;
    message.number = number;
    message.args = std::move(args);
    message.extra = std::move(extra);
    Show(message);
}

// Calling Ask through the base class gets the base's default, the question icon.
Answer MessageSink::Ask(int message, QuestionButtons buttons) {
    Message m;
    m.number = message;
    return Ask(m, buttons);
}

namespace {

QMessageBox::Icon QtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Error:
            return QMessageBox::Critical;
        case MessageIcon::None:
            break;
    }
    // MessageIcon::None, and any value the switch does not name, gives a box with no icon.
    return QMessageBox::NoIcon;
}

// A box with text 0 as its caption and the message as its body.
void PrepareBox(QMessageBox& box, const Message& message, MessageIcon icon) {
    box.setWindowTitle(UIText(kAppTitleText));
    box.setText(QString::fromStdString(message.Text()));
    box.setIcon(QtIcon(icon));
    // Plain text, so characters in a message are never read as markup.
    box.setTextFormat(Qt::PlainText);
}

}  // namespace

void QtMessageSink::Show(const Message& message, MessageIcon icon) {
    QMessageBox box(m_parent);
    PrepareBox(box, message, icon);
    box.addButton(Caption(caption::kOk), QMessageBox::AcceptRole);
    box.exec();
}

Answer QtMessageSink::Ask(const Message& message, QuestionButtons buttons, MessageIcon icon) {
    QMessageBox box(m_parent);
    PrepareBox(box, message, icon);
    QPushButton* yes = box.addButton(Caption(caption::kYes), QMessageBox::YesRole);
    QPushButton* no = box.addButton(Caption(caption::kNo), QMessageBox::NoRole);
    QPushButton* cancel = nullptr;
    if (buttons == QuestionButtons::YesNoCancel) {
        cancel = box.addButton(Caption(caption::kCancel), QMessageBox::RejectRole);
        // With three buttons Escape answers Cancel, with two it answers No; Yes is the default, so
        // Enter answers Yes.
        box.setEscapeButton(cancel);
    } else {
        box.setEscapeButton(no);
    }
    box.setDefaultButton(yes);
    box.exec();
    if (box.clickedButton() == yes) {
        return Answer::Yes;
    }
    // Any click that is neither Yes nor No counts as No when the box has no Cancel button.
    if (box.clickedButton() == no || cancel == nullptr) {
        return Answer::No;
    }
    return Answer::Cancel;
}

void RecordingMessageSink::Show(const Message& message, MessageIcon /*icon*/) {
    // A shown message is recorded as not a question; its answer field keeps the default Yes and
    // means nothing.
    m_entries.push_back({message.number, message.caption, message.Text(), false, Answer::Yes});
}

Answer RecordingMessageSink::Ask(const Message& message, QuestionButtons buttons,
                                 MessageIcon /*icon*/) {
    Answer answer = Answer::Yes;
    if (!m_answers.empty()) {
        answer = m_answers.front();
        m_answers.pop_front();
    }
    // A scripted Cancel to a Yes/No question becomes No, because a real box of that kind offers no
    // Cancel.
    if (buttons == QuestionButtons::YesNo && answer == Answer::Cancel) {
        answer = Answer::No;
    }
    m_entries.push_back({message.number, message.caption, message.Text(), true, answer});
    return answer;
}

std::vector<int> RecordingMessageSink::Numbers() const {
    std::vector<int> numbers;
    for (const Entry& e : m_entries) {
        // A caption body is listed by its caption number: an entry with number 0 and caption 12
        // gives 12.
        numbers.push_back(e.caption != 0 ? e.caption : e.number);
    }
    return numbers;
}

}  // namespace zqx
