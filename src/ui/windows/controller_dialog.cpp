/*
 * Builds the controller setting window: a ControllerPicture with one selector combo per controller
 * input laid over it, and a row below with threshold, expo, progress, model and the buttons.
 * Prepare fills every selector's choices from the slot counts and the UI language, which clears
 * their current indices, so setValues must follow it. Changing the model repositions and hides
 * selectors through ArrangeForModel. The constructor prepares with empty counts, then shows the
 * J22 defaults.
 */
#include "ui/windows/controller_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "core/base/captions.h"
#include "core/base/language.h"
#include "ui/widgets/qt_text.h"
#include "ui/windows/controller_picture.h"

namespace zqx {

namespace {

// The length is passed explicitly, so the view does not need a terminating NUL.
QString FromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

CControlDlg1::CControlDlg1(QWidget* parent)
    : ModalDialog(parent),
      m_picture(new ControllerPicture),
      m_thresholdLabel(new QLabel(Caption(caption::kControllerThreshold))),
      m_threshold(new QComboBox),
      m_expoLabel(new QLabel(Caption(caption::kControllerExpo))),
      m_expo(new QLineEdit),
      m_progress(new QProgressBar),
      m_model(new QComboBox),
      m_confirm(new QPushButton(Caption(caption::kUpdate))),
      m_close(new QPushButton(Caption(caption::kClose))),
      m_default(new QPushButton(Caption(caption::kControllerDefault))) {
    setWindowTitle(Caption(caption::kControllerTitle));
    setObjectName(QStringLiteral("controllerSetting"));

    for (int index = 0; index < kControllerInputCount; ++index) {
        // Selectors are children of the picture, so the geometry set in ArrangeForModel is in the
        // picture's coordinates.
        auto* selector = new QComboBox(m_picture);
        selector->setObjectName(
            QStringLiteral("selector%1").arg(FromView(ControllerInputName(index))));
        selector->setToolTip(FromView(ControllerInputName(index)));
        // An input with a fixed choice position gets a disabled selector.
        selector->setEnabled(!FixedChoicePosition(index).has_value());
        m_selectors[static_cast<std::size_t>(index)] = selector;
    }

    // Items run from kKeyThresholdMin upward, so index 0 means the minimum; values() and setValues
    // deal in that index, not the number.
    for (int n = kKeyThresholdMin; n <= kKeyThresholdMax; ++n) {
        m_threshold->addItem(QString::number(n));
    }
    m_threshold->setObjectName(QStringLiteral("threshold"));
    m_expo->setObjectName(QStringLiteral("expo"));
    m_expo->setMaxLength(kExpoFieldChars);
    // The validator allows an optional leading minus and digits, so "" and "-" can be typed;
    // ExpoTextOnLeave settles the text when the field is left.
    m_expo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), m_expo));
    // Room for four zeros plus 12 pixels.
    m_expo->setFixedWidth(m_expo->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    MoveFocusOnEnter(m_expo);
    m_thresholdLabel->setVisible(false);
    m_expoLabel->setVisible(false);
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    for (int model = 0; model < kControllerModelCount; ++model) {
        m_model->addItem(FromView(ControllerModelName(static_cast<ControllerModel>(model))));
    }
    m_model->setObjectName(QStringLiteral("model"));
    m_model->setToolTip(Caption(caption::kControllerModel));
    m_confirm->setObjectName(QStringLiteral("confirm"));
    m_close->setObjectName(QStringLiteral("close"));
    m_default->setObjectName(QStringLiteral("default"));
    m_default->setVisible(false);

    auto* controls = new QHBoxLayout;
    controls->addWidget(m_thresholdLabel);
    controls->addWidget(m_threshold);
    controls->addWidget(m_expoLabel);
    controls->addWidget(m_expo);
    controls->addWidget(m_progress, 1);
    controls->addWidget(m_model);
    controls->addWidget(m_confirm);
    controls->addWidget(m_close);
    controls->addWidget(m_default);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_picture);
    layout->addLayout(controls);
    // A fixed size makes the window follow the picture's size as the model changes.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_expo, &QLineEdit::editingFinished, this, [this] {
        const QString text = QString::fromStdString(ExpoTextOnLeave(ToBytes(m_expo->text())));
        // The text is replaced only when the settled text differs from what was typed.
        if (text != m_expo->text()) {
            m_expo->setText(text);
        }
    });
    connect(m_model, &QComboBox::currentIndexChanged, this,
            [this](int index) { ArrangeForModel(ControllerModelOf(index)); });
    // The defaults are those of the model currently chosen.
    connect(m_default, &QPushButton::clicked, this,
            [this] { setValues(DefaultControllerKeys(values().model)); });
    connect(m_confirm, &QPushButton::clicked, this, &CControlDlg1::ConfirmPressed);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    // Empty slot counts, not connected: selectors get their base choices and the button reads
    // Update.
    Prepare({}, false);
    setValues(DefaultControllerKeys(ControllerModel::J22));
    ArrangeForModel(ControllerModel::J22);
}

void CControlDlg1::Prepare(ControllerSlotCounts counts, bool connected) {
    const Language language = UILanguage();
    for (int index = 0; index < kControllerInputCount; ++index) {
        QComboBox* selector = m_selectors[static_cast<std::size_t>(index)];
        // Clearing drops the selection, so values must be set again after each Prepare.
        selector->clear();
        for (const SelectorChoice& choice : SelectorChoices(
                 ControllerInputOfIndex(index)->kind, counts.motions, counts.scenarios, language)) {
            selector->addItem(QString::fromStdString(choice.text));
        }
    }
    SetConnected(connected);
}

void CControlDlg1::SetConnected(bool connected) {
    // Connected shows Transfer on the confirm button, otherwise Update.
    m_confirm->setText(Caption(connected ? caption::kTransfer : caption::kUpdate));
}

void CControlDlg1::setValues(const Values& values) {
    for (int index = 0; index < kControllerInputCount; ++index) {
        m_selectors[static_cast<std::size_t>(index)]->setCurrentIndex(
            values.choices[static_cast<std::size_t>(index)]);
    }
    m_threshold->setCurrentIndex(values.threshold);
    m_expo->setText(QString::fromStdString(values.expo));
    m_model->setCurrentIndex(static_cast<int>(values.model));
    // Called directly because setCurrentIndex emits no change signal when the model stays the
    // same, so the layout would not be redone.
    ArrangeForModel(values.model);
}

CControlDlg1::Values CControlDlg1::values() const {
    Values v;
    for (int index = 0; index < kControllerInputCount; ++index) {
        v.choices[static_cast<std::size_t>(index)] =
            m_selectors[static_cast<std::size_t>(index)]->currentIndex();
    }
    v.threshold = m_threshold->currentIndex();
    v.expo = ToBytes(m_expo->text());
    v.model = ControllerModelOf(m_model->currentIndex());
    return v;
}

QComboBox* CControlDlg1::Selector(int index) const {
    // An out-of-range index gives nullptr rather than an array access.
    if (index < 0 || index >= kControllerInputCount) {
        return nullptr;
    }
    return m_selectors[static_cast<std::size_t>(index)];
}

void CControlDlg1::ArrangeForModel(ControllerModel model) {
    m_picture->SetModel(model);
    for (int index = 0; index < kControllerInputCount; ++index) {
        QComboBox* selector = m_selectors[static_cast<std::size_t>(index)];
        // Each selector's position and visibility depend on the model and the input.
        selector->setGeometry(ControllerSelectorRect(model, index));
        selector->setVisible(ModelHasInput(model, index));
    }
}

CControlDlg1::~CControlDlg1() {
    // Disconnecting first keeps child signals emitted during teardown from reaching this
    // half-destroyed window.
    DisconnectChildren();
}

}  // namespace zqx
