#pragma once

// MessageSink: the one way the editor's windows show a numbered message or ask a question.
// Every message box of the program has text 0 (the application title) as its caption and a
// numbered message text as its body, formatted with typed arguments and optionally followed by
// an extra text (the servo ids after message 78). Messages carry a warning icon unless told
// otherwise; questions a question icon and Yes/No/Cancel (save questions) or Yes/No
// (confirmations). A MessageSink is also the core flows' Questions interface.
//
// The application installs a QMessageBox-backed sink; tests install a RecordingMessageSink that
// records what was shown and answers from a script, so a test can drive a flow without a modal
// box and check which numbered text the user would have seen.

#include <QPointer>
#include <QWidget>
#include <deque>
#include <string>
#include <vector>

#include "core/base/ui_text.h"
#include "core/link/link_procedure.h"
#include "core/shell/project_flows.h"

namespace zqx {

enum class MessageIcon { Warning, Question, Information, Error, None };

struct Message {
    int number = 0;  // message text number; ignored when `caption` is set
    std::vector<TextArg> args;
    std::string extra;  // appended to the formatted text
    int caption = 0;    // when not 0: the body is caption string `caption` instead
    // When not empty: the body is this text, already made in the current language (the collected
    // texts of a refused registration); `number` still names its first message.
    std::string body;

    // The whole body in the current language.
    std::string Text() const;

    // A procedure's message: its number, the numbers it fills in and the text that follows it.
    static Message Of(const LinkMessage& message);
};

class MessageSink : public Questions {
public:
    // A message with one OK button.
    virtual void Show(const Message& message, MessageIcon icon = MessageIcon::Warning) = 0;
    // A question; the answer is Yes, No or (with YesNoCancel) Cancel.
    virtual Answer Ask(const Message& message, QuestionButtons buttons,
                       MessageIcon icon = MessageIcon::Question) = 0;

    // Message `number` with its arguments and extra text.
    void Show(int number, std::vector<TextArg> args = {}, std::string extra = {});
    // Questions: message `number` with a question icon.
    Answer Ask(int message, QuestionButtons buttons) override;
};

// Message boxes over a parent window.
class QtMessageSink : public MessageSink {
public:
    explicit QtMessageSink(QWidget* parent = nullptr) : m_parent(parent) {}
    void SetParent(QWidget* parent) { m_parent = parent; }

    using MessageSink::Ask;
    using MessageSink::Show;
    void Show(const Message& message, MessageIcon icon = MessageIcon::Warning) override;
    Answer Ask(const Message& message, QuestionButtons buttons,
               MessageIcon icon = MessageIcon::Question) override;

private:
    QPointer<QWidget> m_parent;
};

// Records every message and question; questions are answered from a queue (Yes when empty).
class RecordingMessageSink : public MessageSink {
public:
    struct Entry {
        int number = 0;
        int caption = 0;
        std::string text;  // the whole body
        bool question = false;
        Answer answer = Answer::Yes;  // questions only
    };

    using MessageSink::Ask;
    using MessageSink::Show;
    void Show(const Message& message, MessageIcon icon = MessageIcon::Warning) override;
    Answer Ask(const Message& message, QuestionButtons buttons,
               MessageIcon icon = MessageIcon::Question) override;

    void QueueAnswer(Answer answer) { m_answers.push_back(answer); }
    const std::vector<Entry>& Entries() const { return m_entries; }
    // The numbers of the messages and questions (caption numbers for caption bodies), in order.
    std::vector<int> Numbers() const;
    void Clear() { m_entries.clear(); }

private:
    std::vector<Entry> m_entries;
    std::deque<Answer> m_answers;
};

}  // namespace zqx
