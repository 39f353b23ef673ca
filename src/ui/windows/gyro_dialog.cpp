/*
 * Lays out the gyro window and drives it over a GyroWindow working copy. The left side holds the
 * setting list and the selected setting's fields; the right side holds the servo list with the
 * selected servo's correction fields. m_setting and m_servo keep the current selection. List
 * selection changes reach SelectSetting or SelectServo, which read fields back from m_window. Each
 * register or initialise call changes m_window first, and RefreshLists then rebuilds both lists'
 * texts and reselects the remembered rows. setValues and values move GyroWindowValues between the
 * widgets and byte strings. Update and Close only accept or reject, so the caller reads the result
 * through Window().
 */
#include "ui/windows/gyro_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/base/captions.h"
#include "ui/widgets/qt_text.h"
#include "ui/widgets/record_list.h"

namespace zqx {

namespace {

// The correction fields take the display format ("-300.0"), so that a shown value can be
// registered again as it stands.
constexpr int kCorrectionChars = 6;
// The name field is limited to the record's own name size, so a typed name always fits the stored
// record.
constexpr int kNameChars = static_cast<int>(tagJYROGDATA::kNameMax);
// The order here, X+, X-, Z+, Z-, is the index order of m_corrections and of GyroCorrectionTexts.
// It also matches the last four servo-list columns.
constexpr int kCorrectionCaptions[kGyroAxisCount] = {caption::kGyroXPlus, caption::kGyroXMinus,
                                                     caption::kGyroZPlus, caption::kGyroZMinus};

QString ToQt(const std::string& text) {
    return FromBytes(text);
}

}  // namespace

// m_window starts as a working copy built from `stored`. m_servos and m_catalogue are kept as a
// pointer and a reference, so they are read again every time the servo list is rebuilt.
GyroDialog::GyroDialog(const CJyroData& stored, const CServoTable* servos,
                       const ServoCatalogue& catalogue, QWidget* parent)
    : ModalDialog(parent),
      m_window(stored),
      m_servos(servos),
      m_catalogue(catalogue),
      m_settingList(MakeRecordList({{caption::kGyroColumnIndex, 5},
                                    {caption::kGyroColumnName, 16},
                                    {caption::kGyroColumnLow, 5},
                                    {caption::kGyroColumnNoise, 5},
                                    {caption::kGyroColumnType, 6},
                                    {caption::kGyroColumnValue, 4}})),
      m_name(MakeNameField(kNameChars)),
      m_lowFilter(MakeTextField(static_cast<int>(kGyroSettingDigits))),
      m_noiseFilter(MakeTextField(static_cast<int>(kGyroSettingDigits))),
      m_maximum(new QRadioButton(Caption(caption::kGyroMaximumValue))),
      m_change(new QRadioButton(Caption(caption::kGyroQuantityOfChange))),
      m_value(MakeTextField(static_cast<int>(kGyroSettingDigits))),
      m_registerSetting(new QPushButton(Caption(caption::kGyroRegister))),
      m_servoList(MakeRecordList({{caption::kGyroColumnIndex, 5},
                                  {caption::kGyroColumnId, 3},
                                  {caption::kGyroColumnPart, 16},
                                  {caption::kGyroColumnKind, 16},
                                  {caption::kGyroXPlus, 6},
                                  {caption::kGyroXMinus, 6},
                                  {caption::kGyroZPlus, 6},
                                  {caption::kGyroZMinus, 6}})),
      m_registerCorrections(new QPushButton(Caption(caption::kGyroRegister))),
      m_initialise(new QPushButton(Caption(caption::kGyroInitialise))),
      m_update(new QPushButton(Caption(caption::kGyroUpdate))),
      m_close(new QPushButton(Caption(caption::kGyroClose))) {
    setWindowTitle(Caption(caption::kGyroTitle));
    setObjectName("gyroDialog");
    m_settingList->setObjectName("gyroSettingList");
    m_servoList->setObjectName("gyroServoList");
    m_name->setObjectName("gyroName");
    m_lowFilter->setObjectName("gyroLowFilter");
    m_noiseFilter->setObjectName("gyroNoiseFilter");
    m_value->setObjectName("gyroValue");
    m_maximum->setObjectName("gyroMaximumValue");
    m_change->setObjectName("gyroQuantityOfChange");
    m_registerSetting->setObjectName("gyroRegisterSetting");
    m_registerCorrections->setObjectName("gyroRegisterCorrections");
    m_initialise->setObjectName("gyroInitialise");
    m_update->setObjectName("gyroUpdate");
    m_close->setObjectName("gyroClose");

    // Left: the gyro list and the selected setting's fields.
    auto* settingFields = new QGridLayout;
    settingFields->addWidget(new QLabel(Caption(caption::kGyroColumnName)), 0, 0);
    settingFields->addWidget(m_name, 0, 1);
    settingFields->addWidget(new QLabel(Caption(caption::kGyroLowFilter)), 1, 0);
    settingFields->addWidget(m_lowFilter, 1, 1, Qt::AlignLeft);
    settingFields->addWidget(new QLabel(Caption(caption::kGyroNoiseFilter)), 2, 0);
    settingFields->addWidget(m_noiseFilter, 2, 1, Qt::AlignLeft);
    auto* typeBox = new QGroupBox(Caption(caption::kGyroCorrectionType));
    auto* radios = new QHBoxLayout(typeBox);
    radios->addWidget(m_maximum);
    radios->addWidget(m_change);
    settingFields->addWidget(typeBox, 3, 0, 1, 2);
    settingFields->addWidget(new QLabel(Caption(caption::kGyroColumnValue)), 4, 0);
    settingFields->addWidget(m_value, 4, 1, Qt::AlignLeft);
    settingFields->addWidget(m_registerSetting, 5, 1, Qt::AlignRight);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(Caption(caption::kGyroTypeList)));
    left->addWidget(m_settingList, 1);
    left->addLayout(settingFields);

    // Right: the servo list and the selected servo's corrections.
    auto* correctionFields = new QGridLayout;
    for (int a = 0; a < kGyroAxisCount; ++a) {
        // `field` is a reference to the array slot, so assigning it fills m_corrections in axis
        // order.
        QLineEdit*& field = m_corrections[static_cast<std::size_t>(a)];
        field = MakeTextField(kCorrectionChars);
        field->setObjectName(QStringLiteral("gyroCorrection%1").arg(a));
        correctionFields->addWidget(new QLabel(Caption(kCorrectionCaptions[a])), a, 0);
        correctionFields->addWidget(field, a, 1);
        MoveFocusOnEnter(field);
    }
    auto* correctionColumn = new QVBoxLayout;
    correctionColumn->addLayout(correctionFields);
    correctionColumn->addWidget(m_registerCorrections);
    correctionColumn->addWidget(m_initialise);
    correctionColumn->addStretch(1);
    auto* servoRow = new QHBoxLayout;
    servoRow->addWidget(m_servoList, 1);
    servoRow->addLayout(correctionColumn);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(Caption(caption::kGyroContents)));
    right->addLayout(servoRow, 1);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_update);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);
    m_servoList->setMinimumHeight(360);

    for (QLineEdit* field : {m_name, m_lowFilter, m_noiseFilter}) {
        MoveFocusOnEnter(field);
    }

    // A cleared selection gives a negative row, which is ignored, so m_setting keeps its last
    // value.
    connect(m_settingList, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (const int row = SelectedListRow(m_settingList); row >= 0) {
            SelectSetting(row);
        }
    });
    connect(m_servoList, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (const int row = SelectedListRow(m_servoList); row >= 0) {
            SelectServo(row);
        }
    });
    connect(m_registerSetting, &QPushButton::clicked, this, [this] { RegisterSetting(); });
    connect(m_registerCorrections, &QPushButton::clicked, this, [this] { RegisterCorrections(); });
    connect(m_initialise, &QPushButton::clicked, this, [this] { Initialise(); });
    // Update stores nothing itself; whatever was registered into m_window is what the caller takes
    // from Window().
    connect(m_update, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    // The lists are filled before setValues so that its SelectListRow calls find rows to select.
    // The window opens on setting 0 and servo 0.
    RefreshLists();
    setValues(m_window.Select(0, 0));
}

void GyroDialog::setValues(const Values& values) {
    // The indices are stored before the lists are reselected, so that a selection signal raised on
    // the way reads the new indices.
    m_setting = values.setting;
    m_servo = values.servo;
    SelectListRow(m_settingList, m_setting);
    SelectListRow(m_servoList, m_servo);
    m_name->setText(ToQt(values.name));
    m_lowFilter->setText(ToQt(values.lowFilter));
    m_noiseFilter->setText(ToQt(values.noiseFilter));
    m_maximum->setChecked(values.correctionType == kGyroMaximumValue);
    // Any correction type other than kGyroMaximumValue checks the quantity-of-change radio.
    m_change->setChecked(values.correctionType != kGyroMaximumValue);
    m_value->setText(ToQt(values.value));
    ShowCorrections(values.corrections);
}

GyroDialog::Values GyroDialog::values() const {
    Values v;
    // The setting and servo come from the remembered indices, not from the lists' current
    // selection.
    v.setting = m_setting;
    v.servo = m_servo;
    v.name = ToBytes(m_name->text());
    v.lowFilter = ToBytes(m_lowFilter->text());
    v.noiseFilter = ToBytes(m_noiseFilter->text());
    v.correctionType = m_maximum->isChecked() ? kGyroMaximumValue : kGyroQuantityOfChange;
    v.value = ToBytes(m_value->text());
    for (std::size_t a = 0; a < m_corrections.size(); ++a) {
        v.corrections[a] = ToBytes(m_corrections[a]->text());
    }
    return v;
}

// The lists are refreshed first because the servo rows depend on the setting. ShowFields then
// reloads every field, so unregistered edits to the previous setting are lost.
void GyroDialog::SelectSetting(int setting) {
    m_setting = setting;
    RefreshLists();
    ShowFields();
}

// Only the correction fields are reloaded; the setting fields keep whatever was typed into them.
void GyroDialog::SelectServo(int servo) {
    m_servo = servo;
    ShowCorrections(m_window.Select(m_setting, m_servo).corrections);
}

void GyroDialog::RegisterSetting() {
    // When the working copy refuses the values, nothing is refreshed and the fields stay as typed.
    if (m_window.RegisterSetting(values())) {
        RefreshLists();
    }
}

void GyroDialog::RegisterCorrections() {
    Values v = values();
    // On success the corrections shown are the texts the working copy returns, not the typed ones,
    // so the fields show the registered form. On refusal nothing changes.
    if (const auto shown = m_window.RegisterCorrections(m_setting, m_servo, v.corrections)) {
        ShowCorrections(*shown);
        RefreshLists();
    }
}

void GyroDialog::Initialise() {
    // Only the correction fields are reloaded afterwards; the setting's own fields are left as
    // shown.
    m_window.Initialise(m_setting);
    RefreshLists();
    ShowCorrections(m_window.Select(m_setting, m_servo).corrections);
}

// Rebuilding the rows can drop the selection, so both remembered rows are selected again
// afterwards.
void GyroDialog::RefreshLists() {
    ShowListRows(m_settingList, m_window.SettingRows());
    ShowListRows(m_servoList, m_window.ServoRows(m_setting, m_servos, m_catalogue));
    SelectListRow(m_settingList, m_setting);
    SelectListRow(m_servoList, m_servo);
}

void GyroDialog::ShowFields() {
    setValues(m_window.Select(m_setting, m_servo));
}

void GyroDialog::ShowCorrections(const GyroCorrectionTexts& texts) {
    // A servo past the record's 48 positions has no corrections to show or register.
    const bool editable =
        GyroWindow::HasCorrections(m_servo) && m_servoList->topLevelItemCount() > 0;
    for (std::size_t a = 0; a < m_corrections.size(); ++a) {
        m_corrections[a]->setText(ToQt(texts[a]));
        m_corrections[a]->setEnabled(editable);
    }
    m_registerCorrections->setEnabled(editable);
}

}  // namespace zqx
