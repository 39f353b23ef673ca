#pragma once

// A text field with a pair of step buttons beside it: the edit fields of the pose editor and of
// the settings windows ("+090.0" with a spin). The field keeps the text as the window sets it;
// the buttons only report a step of +1 or -1, and the window applies its own rule to the value
// (limits, format), so the widget holds no rule.

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace zqx {

class SpinField : public QWidget {
    Q_OBJECT

public:
    explicit SpinField(QWidget* parent = nullptr);

    QLineEdit* Edit() const { return m_edit; }
    QString text() const;
    void setText(const QString& text);
    // Limits the text to `characters` characters and sizes the field for them.
    void SetMaxCharacters(int characters);

signals:
    // +1 for the upper button, -1 for the lower one.
    void Stepped(int direction);

protected:
    void changeEvent(QEvent* event) override;

private:
    QLineEdit* m_edit;
    QToolButton* m_up;
    QToolButton* m_down;
};

}  // namespace zqx
