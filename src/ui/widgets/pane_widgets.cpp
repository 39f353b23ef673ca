/*
 * Builds the panes' small widgets with widths taken from their font metrics rather than fixed
 * pixels.
 */
#include "ui/widgets/pane_widgets.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLineEdit>

#include "ui/widgets/spin_field.h"

namespace zqx {

void SizeForCharacters(QLineEdit* field, int characters) {
    const QFontMetrics metrics(field->font());
    // Width is `characters` zeros plus two M's of slack, and the field may grow to one and a half
    // times that. Example: 7-pixel zeros and 12-pixel M's give 56 + 24 = 80 for 8 characters, at
    // most 120.
    const int width = metrics.horizontalAdvance(QString(characters, QChar('0'))) +
                      metrics.horizontalAdvance(QStringLiteral("MM"));
    field->setMinimumWidth(width);
    field->setMaximumWidth(width * 3 / 2);
}

QLineEdit* MakeInfoField() {
    auto* field = new QLineEdit;
    // Info fields are sized for 8 characters, but their text length is not limited.
    SizeForCharacters(field, 8);
    return field;
}

QLineEdit* MakeReadOnlyField(int characters) {
    auto* field = new QLineEdit;
    field->setReadOnly(true);
    SizeForCharacters(field, characters);
    return field;
}

SpinField* MakeSpinField(int characters) {
    auto* field = new SpinField;
    field->SetMaxCharacters(characters);
    return field;
}

QFrame* MakeCanvasFrame() {
    auto* frame = new QFrame;
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The frame is at least five text lines high; the expanding policy gives it the pane's spare
    // space in both directions.
    frame->setMinimumHeight(frame->fontMetrics().height() * 5);
    frame->setAutoFillBackground(true);
    // Auto-fill with the Base role paints the canvas background in the palette's edit-field
    // colour.
    frame->setBackgroundRole(QPalette::Base);
    return frame;
}

}  // namespace zqx
