/*
 * Combines a line edit with two arrow buttons into one field. The edit is the focus proxy and
 * holds the text, while the buttons only emit a step direction for the owning window to apply.
 */
#include "ui/widgets/spin_field.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace zqx {

SpinField::SpinField(QWidget* parent)
    : QWidget(parent),
      m_edit(new QLineEdit(this)),
      m_up(new QToolButton(this)),
      m_down(new QToolButton(this)) {
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {m_up, m_down}) {
        // Auto-repeat makes a held button emit clicked, and so Stepped, repeatedly. With no focus
        // policy, a click leaves the focus in the edit.
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        // The two buttons share the height of the text field.
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    }
    auto* buttons = new QVBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    buttons->addWidget(m_up);
    buttons->addWidget(m_down);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    row->addWidget(m_edit);
    row->addLayout(buttons);
    // As focus proxy, the edit receives focus given to the field, and MoveFocusOnEnter installs
    // its filter there.
    setFocusProxy(m_edit);
    connect(m_up, &QToolButton::clicked, this, [this] { emit Stepped(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { emit Stepped(-1); });
}

QString SpinField::text() const {
    return m_edit->text();
}

void SpinField::setText(const QString& text) {
    m_edit->setText(text);
}

void SpinField::SetMaxCharacters(int characters) {
    m_edit->setMaxLength(characters);
    const QFontMetrics metrics(m_edit->font());
    // The width is `characters` plus two zeros, with no M slack, and may grow to one and a half
    // times that. Example: 6 characters with 7-pixel digits give 56, at most 84.
    const int width = metrics.horizontalAdvance(QString(characters + 2, QChar('0')));
    m_edit->setMinimumWidth(width);
    m_edit->setMaximumWidth(width * 3 / 2);
}

void SpinField::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        m_up->setEnabled(isEnabled());
        m_down->setEnabled(isEnabled());
    }
    QWidget::changeEvent(event);
}

}  // namespace zqx
