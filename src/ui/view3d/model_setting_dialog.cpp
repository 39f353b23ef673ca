/*
 * Lists the model settings found in the configured folders and, for the chosen row, shows its
 * servo lines and picture and loads its model into the 3D window as a preview, while the dialog
 * also edits the mouse speeds, reverse boxes, buttons and the foremost mode. The constructor hides
 * the 3D window, switches it to preview, fills the list and then selects the stored file's row,
 * which loads that model through OnRowChosen. The first showEvent brings the 3D window back. OK
 * writes the settings and Cancel leaves them; both then load the stored setting again. done and
 * the destructor end the preview, and m_previewOn makes sure that happens only once.
 */
#include "ui/view3d/model_setting_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/base/captions.h"
#include "core/base/message_numbers.h"
#include "core/view3d/view_control.h"
#include "ui/view3d/model_window_control.h"
#include "ui/widgets/message_sink.h"
#include "ui/widgets/qt_text.h"
#include "ui/widgets/user_choices.h"

namespace zqx {

namespace {

// The range of the three mouse speeds.
constexpr int kSpeedMin = 1;
// QSlider clamps any value outside 1..50 to these bounds, so a stored speed of 80 shows as 50 and
// is saved as 50 on OK.
constexpr int kSpeedMax = 50;
// Column widths of the two lists.
constexpr int kModelNameWidth = 150;
constexpr int kServoIdWidth = 60;
// Also sets the model list's minimum width: 150 + 300 + 8 = 458 pixels, enough for both columns.
constexpr int kDetailWidth = 300;
// The picture's area.
constexpr QSize kPictureSize(240, 180);

// The wait cursor while a model loads.
class WaitCursor {
public:
    // Pushes the override cursor on construction and restores it on destruction, so the cursor
    // comes back however the load ends; the deleted copies keep one object from restoring twice.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// A flat two-column list whose first column has its own caption and width; the second is the
// shared detail column. Items are only added at the top level, so no branch decoration is drawn.
QTreeWidget* MakeList(const char* name, int firstCaption, int firstWidth) {
    auto* list = new QTreeWidget;
    list->setObjectName(QString::fromLatin1(name));
    list->setRootIsDecorated(false);
    list->setColumnCount(2);
    list->setHeaderLabels({Caption(firstCaption), Caption(caption::k3DSetupColDetail)});
    list->setColumnWidth(0, firstWidth);
    list->setColumnWidth(1, kDetailWidth);
    return list;
}

}  // namespace

C3DSetupDlg::C3DSetupDlg(ModelSettingContext context, QWidget* parent)
    : ModalDialog(parent), m_context(std::move(context)) {
    using namespace caption;
    setWindowTitle(Caption(k3DSetupTitle));
    setObjectName(QStringLiteral("modelSettingDialog"));

    m_models = MakeList("modelList", k3DSetupColModelName, kModelNameWidth);
    m_servos = MakeList("servoLineList", k3DSetupColServoId, kServoIdWidth);
    // The servo lines are only for reading; rows cannot be selected.
    m_servos->setSelectionMode(QAbstractItemView::NoSelection);
    m_picture = new QLabel;
    m_picture->setObjectName(QStringLiteral("picture"));
    m_picture->setFixedSize(kPictureSize);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setFrameShape(QFrame::StyledPanel);

    auto* modelBox = new QGroupBox(Caption(k3DSetupModelGroup));
    auto* modelLayout = new QGridLayout(modelBox);
    modelLayout->addWidget(m_models, 0, 0);
    modelLayout->addWidget(m_picture, 0, 1, Qt::AlignTop);
    modelLayout->addWidget(m_servos, 1, 0, 1, 2);
    modelLayout->setColumnStretch(0, 1);
    modelLayout->setRowStretch(1, 1);
    // Both columns of the model list in view.
    m_models->setMinimumWidth(kModelNameWidth + kDetailWidth + 8);

    // One row per mouse motion: speed slider, "Reverse" box and the driving button(s).
    static constexpr std::array<int, kMotions> kMotionCaptions = {
        k3DSetupRotateSpeed, k3DSetupMoveSpeed, k3DSetupZoomSpeed};
    // setValues fills slots 0, 1 and 2 with rotate, pan and zoom, and values() reads them back
    // through kRotate, kMove and kZoom, so this order has to match those indices. The names make
    // object names such as "rotateSpeed" and "zoomButton".
    static constexpr std::array<const char*, kMotions> kMotionNames = {"rotate", "move", "zoom"};
    auto* mouseBox = new QGroupBox(Caption(k3DSetupMouseGroup));
    auto* mouseLayout = new QGridLayout(mouseBox);
    mouseLayout->addWidget(new QLabel(Caption(k3DSetupSpeed)), 0, 1);
    mouseLayout->addWidget(new QLabel(Caption(k3DSetupButton)), 0, 3);
    // Motion m goes on grid row m + 1 because row 0 holds the column headings.
    for (int m = 0; m < kMotions; ++m) {
        const QString name = QString::fromLatin1(kMotionNames[static_cast<std::size_t>(m)]);
        auto* slider = new QSlider(Qt::Horizontal);
        slider->setObjectName(name + QStringLiteral("Speed"));
        slider->setRange(kSpeedMin, kSpeedMax);
        auto* reverse = new QCheckBox(Caption(k3DSetupReverse));
        reverse->setObjectName(name + QStringLiteral("Reverse"));
        auto* button = new QComboBox;
        button->setObjectName(name + QStringLiteral("Button"));
        // Item index = the stored button choice (0 left, 1 right, 2 both).
        button->addItems({Caption(k3DSetupLeftButton), Caption(k3DSetupRightButton),
                          Caption(k3DSetupBothButtons)});
        mouseLayout->addWidget(new QLabel(Caption(kMotionCaptions[static_cast<std::size_t>(m)])),
                               m + 1, 0);
        mouseLayout->addWidget(slider, m + 1, 1);
        mouseLayout->addWidget(reverse, m + 1, 2);
        mouseLayout->addWidget(button, m + 1, 3);
        m_speed[static_cast<std::size_t>(m)] = slider;
        m_reverse[static_cast<std::size_t>(m)] = reverse;
        m_button[static_cast<std::size_t>(m)] = button;
    }
    mouseLayout->setColumnStretch(1, 1);

    m_foremost = new QCheckBox(Caption(k3DSetupForemost));
    m_foremost->setObjectName(QStringLiteral("foremost"));
    m_display = new QPushButton(Caption(k3DSetupDisplayOnOff));
    m_display->setObjectName(QStringLiteral("displayOnOff"));
    m_ok = new QPushButton(Caption(kOk));
    m_ok->setObjectName(QStringLiteral("ok"));
    m_cancel = new QPushButton(Caption(kCancel));
    m_cancel->setObjectName(QStringLiteral("cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_display);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(modelBox, 1);
    layout->addWidget(mouseBox);
    layout->addWidget(m_foremost);
    layout->addLayout(buttons);
    resize(760, 640);

    // Toggles the 3D window by asking it whether it is shown now, so the button and the window
    // cannot disagree.
    connect(m_display, &QPushButton::clicked, this, [this] {
        m_context.control->SetModelWindowShown(!m_context.control->ModelWindowShown());
    });
    connect(m_ok, &QPushButton::clicked, this, &C3DSetupDlg::accept);
    connect(m_cancel, &QPushButton::clicked, this, &C3DSetupDlg::reject);

    // Opening: the 3D window goes behind until this window is up, and shows preview angles.
    m_context.control->SetModelWindowShown(false);
    // Preview stays on until EndPreview. m_previewOn records that it still has to be switched off.
    m_context.control->SetPreview(true);
    m_previewOn = true;

    const CInitData& settings = *m_context.settings;
    Values start;
    start.mouse = settings.Mouse3D();
    // Any nonzero stored mode counts as foremost; accept writes it back as 1 or 0.
    start.foremost = settings.WindowMode3D() != 0;
    start.fileName = settings.File3D();
    // The list is filled before the row signal is connected. setValues runs after the connection,
    // so the row it selects loads the stored file's model.
    ListSettings();
    connect(m_models, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { OnRowChosen(m_models->indexOfTopLevelItem(item)); });
    setValues(start);
}

C3DSetupDlg::~C3DSetupDlg() {
    // Does nothing if done() has already ended the preview.
    EndPreview();
}

void C3DSetupDlg::ListSettings() {
    // Items are appended in list order, so a top-level item's index is also its index into m_list.
    m_list = ListModelSettings(m_context.folders);
    for (const tagMODELSETTINGDATA& setting : m_list) {
        auto* item = new QTreeWidgetItem(m_models);
        item->setText(0, FromBytes(setting.ModelName));
        item->setText(1, FromBytes(setting.Detail));
    }
}

// -1 when there is no current item.
int C3DSetupDlg::SelectedRow() const {
    return m_models->indexOfTopLevelItem(m_models->currentItem());
}

C3DSetupDlg::Values C3DSetupDlg::values() const {
    Values v;
    const int row = SelectedRow();
    // Without a valid row, fileName stays empty, and accept then keeps the stored model.
    if (row >= 0 && row < static_cast<int>(m_list.size())) {
        v.fileName = m_list[static_cast<std::size_t>(row)].FileName;
    }
    const auto speed = [this](Motion m) { return m_speed[m]->value(); };
    // Round trip with setValues: the box is checked when ReverseFactor of the stored value is
    // negative, and StoredReverse turns the box back into a stored value.
    const auto reverse = [this](Motion m) { return StoredReverse(m_reverse[m]->isChecked()); };
    const auto button = [this](Motion m) { return m_button[m]->currentIndex(); };
    v.mouse.rotateSpeed = speed(kRotate);
    v.mouse.panSpeed = speed(kMove);
    v.mouse.zoomSpeed = speed(kZoom);
    v.mouse.rotateReverse = reverse(kRotate);
    v.mouse.panReverse = reverse(kMove);
    v.mouse.zoomReverse = reverse(kZoom);
    v.mouse.rotateButton = button(kRotate);
    v.mouse.panButton = button(kMove);
    v.mouse.zoomButton = button(kZoom);
    v.foremost = m_foremost->isChecked();
    return v;
}

void C3DSetupDlg::setValues(const Values& v) {
    const std::array<int, kMotions> speeds = {v.mouse.rotateSpeed, v.mouse.panSpeed,
                                              v.mouse.zoomSpeed};
    const std::array<int, kMotions> reverses = {v.mouse.rotateReverse, v.mouse.panReverse,
                                                v.mouse.zoomReverse};
    const std::array<int, kMotions> buttons = {v.mouse.rotateButton, v.mouse.panButton,
                                               v.mouse.zoomButton};
    for (std::size_t m = 0; m < kMotions; ++m) {
        m_speed[m]->setValue(speeds[m]);  // the slider keeps it within 1..50
        m_reverse[m]->setChecked(ReverseFactor(reverses[m]) < 0);
        // A stored choice outside 0..2 matches no buttons; the list shows none then.
        m_button[m]->setCurrentIndex(
            buttons[m] >= 0 && buttons[m] < m_button[m]->count() ? buttons[m] : -1);
    }
    m_foremost->setChecked(v.foremost);

    // The setting of that file name is chosen and scrolled into view (which loads its model).
    const int row = FindModelSetting(m_list, v.fileName);
    // Covers the row already being current, including both being -1, so the same model is not
    // chosen or loaded a second time.
    if (row == SelectedRow()) {
        return;
    }
    if (row < 0) {
        // Clearing the current item calls OnRowChosen(-1), which empties the servo lines and the
        // picture.
        m_models->setCurrentItem(nullptr);
        return;
    }
    QTreeWidgetItem* item = m_models->topLevelItem(row);
    m_models->setCurrentItem(item);
    m_models->scrollToItem(item);
}

void C3DSetupDlg::OnRowChosen(int row) {
    // An out-of-range row only clears the panes and loads nothing; the 3D window keeps whatever it
    // showed last.
    if (row < 0 || row >= static_cast<int>(m_list.size())) {
        m_servos->clear();
        m_pixmap = QPixmap();
        m_picture->clear();
        return;
    }
    const tagMODELSETTINGDATA& setting = m_list[static_cast<std::size_t>(row)];
    ShowServoLines(setting);
    ShowPicture(setting);
    // The cheap panes are filled first, then the model loads under the wait cursor.
    LoadWithWaitCursor(setting);
}

void C3DSetupDlg::ShowServoLines(const tagMODELSETTINGDATA& setting) {
    m_servos->clear();
    for (const ServoLineRow& line : ListedServoLines(setting)) {
        auto* item = new QTreeWidgetItem(m_servos);
        // Lines that are not numbered get an empty id cell.
        item->setText(0, line.numbered ? QString::number(line.line) : QString());
        item->setText(1, FromBytes(line.detail));
    }
}

void C3DSetupDlg::ShowPicture(const tagMODELSETTINGDATA& setting) {
    m_pixmap = QPixmap();
    // An empty picture name skips loading. A file that fails to load leaves the pixmap null, and
    // the picture is cleared below.
    if (!setting.PictureFile.empty()) {
        m_pixmap.load(PathToQString(ResolveModelFile(m_context.folders, setting.PictureFile)));
    }
    if (m_pixmap.isNull()) {
        m_picture->clear();
        return;
    }
    // Fits the fixed 240×180 area and keeps the aspect ratio, so a 480×240 image shows as 240×120.
    m_picture->setPixmap(
        m_pixmap.scaled(m_picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void C3DSetupDlg::LoadWithWaitCursor(const tagMODELSETTINGDATA& setting) {
    // A named object, so the cursor stays until LoadModel has returned.
    const WaitCursor wait;
    m_context.control->LoadModel(setting);
}

// Prefers the listed entry for the stored file name. Otherwise it reads that file's setting from
// the folders, and an empty name gives a default setting.
tagMODELSETTINGDATA C3DSetupDlg::StoredSetting() const {
    const std::string& file = m_context.settings->File3D();
    if (const int row = FindModelSetting(m_list, file); row >= 0) {
        return m_list[static_cast<std::size_t>(row)];
    }
    tagMODELSETTINGDATA setting;
    if (!file.empty()) {
        ReadModelSetting(ResolveModelFile(m_context.folders, file), setting);
    }
    return setting;
}

void C3DSetupDlg::accept() {
    const Values v = values();
    CInitData& settings = *m_context.settings;
    // Without a chosen row the stored model stays (an empty name would leave the 3D window
    // without a model at the next start).
    if (!v.fileName.empty()) {
        // Only a chosen row replaces the stored file name; the mouse and foremost settings are
        // always written.
        settings.SetFile3D(v.fileName);
    }
    settings.SetMouse3D(v.mouse);
    settings.SetWindowMode3D(v.foremost ? 1 : 0);
    // The settings are already updated here, so StoredSetting yields the newly saved model, or the
    // previous one when no row was chosen.
    LoadWithWaitCursor(StoredSetting());
    m_context.messages->Show(kMsgReboot3DWindow);
    ModalDialog::accept();
}

void C3DSetupDlg::reject() {
    // Undo the preview: the 3D window shows the stored model again.
    LoadWithWaitCursor(StoredSetting());
    ModalDialog::reject();
}

void C3DSetupDlg::done(int result) {
    // accept and reject both end here through the base class, so the preview ends whichever button
    // closed the dialog.
    EndPreview();
    ModalDialog::done(result);
}

void C3DSetupDlg::showEvent(QShowEvent* event) {
    ModalDialog::showEvent(event);
    // Only the first show re-shows the 3D window; later show events leave it as the user set it.
    if (!m_shownOnce) {
        // The 3D window comes back above this window.
        m_shownOnce = true;
        m_context.control->SetModelWindowShown(true);
    }
}

void C3DSetupDlg::EndPreview() {
    // Clearing the flag first makes the later call from the destructor do nothing.
    if (m_previewOn) {
        m_previewOn = false;
        m_context.control->SetPreview(false);
    }
}

}  // namespace zqx
