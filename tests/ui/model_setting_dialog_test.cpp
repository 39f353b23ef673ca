// The 3D model setting window over a scratch 3D folder and a recording stand-in for the 3D
// window: which setting it chooses, how it lists servo lines, what it loads into the 3D window,
// and what OK and Cancel store and load.

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTreeWidget>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/language.h"
#include "core/base/message_numbers.h"
#include "core/model/init_data.h"
#include "support/scratch_dir.h"
#include "ui/view3d/model_setting_dialog.h"
#include "ui/view3d/model_window_control.h"
#include "ui/widgets/message_sink.h"
#include "ui/widgets/user_choices.h"

namespace zqx::test {

namespace fs = std::filesystem;

// Records what the setting window asks of the 3D window.
class RecordingModelWindow : public ModelWindowControl {
public:
    bool LoadModel(const tagMODELSETTINGDATA& setting) override {
        loads.push_back(setting.FileName);
        return true;
    }
    void SetModelWindowShown(bool on) override {
        shown = on;
        shownHistory.push_back(on);
    }
    bool ModelWindowShown() const override { return shown; }
    void SetPreview(bool on) override { previewHistory.push_back(on); }
    void ApplyPose(const CServoTable&, const CPoseData*) override {}
    void SetProjectOpen(bool) override {}

    bool Preview() const { return !previewHistory.empty() && previewHistory.back(); }

    std::vector<std::string> loads;  // file names of the loaded settings, in order
    bool shown = true;
    std::vector<bool> shownHistory;
    std::vector<bool> previewHistory;
};

class ModelSettingDialogTest : public QObject {
    Q_OBJECT

private:
    ScratchDir m_scratch;
    fs::path m_folder;

    void Write(const std::string& name, const std::string& text) {
        std::ofstream(m_folder / name, std::ios::binary) << text;
    }

    // Three settings: "Alpha" (a.3di, no picture), "Beta" (b.3di, the stored one, a PNG
    // picture) and "Gamma" (c.3di, a picture that is not an image).
    void MakeFolder() {
        m_folder = m_scratch.Path() / "3D";
        fs::create_directories(m_folder);
        Write("a.3di",
              "NAM:Alpha\nINF:first\n3DF:a.x\nSCN:5\n"
              "001:+1 head\n"
              "002:+7 right elbow\n"
              "003:!spare\n"
              "004:*not listed\n"
              "006:+9 beyond the count\n");
        Write("b.3di", "NAM:Beta\nINF:second\n3DF:b.x\nPCT:b.png\nSCN:1\n001:+2 waist\n");
        Write("c.3di", "NAM:Gamma\nINF:third\nPCT:c.png\nSCN:0\n");
        Write("c.png", "not a picture");
        QImage picture(400, 100, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(QString::fromStdString((m_folder / "b.png").string())));
    }

    CInitData StoredSettings() {
        CInitData settings;
        settings.SetFile3D("b.3di");
        Mouse3DSettings mouse;
        mouse.rotateSpeed = 5;
        mouse.panSpeed = 10;
        mouse.zoomSpeed = 50;
        mouse.rotateReverse = -1;
        mouse.panReverse = 1;
        mouse.zoomReverse = 1;
        mouse.rotateButton = 0;
        mouse.panButton = 1;
        mouse.zoomButton = 2;
        settings.SetMouse3D(mouse);
        settings.SetWindowMode3D(0);
        return settings;
    }

    ModelSettingContext Context(RecordingModelWindow& window, CInitData& settings,
                                MessageSink& messages) {
        return ModelSettingContext{&window, &settings, &messages, {m_folder}};
    }

    static int RowNamed(const C3DSetupDlg& dialog, const QString& name) {
        for (int row = 0; row < dialog.ModelList()->topLevelItemCount(); ++row) {
            if (dialog.ModelList()->topLevelItem(row)->text(0) == name) {
                return row;
            }
        }
        return -1;
    }

    static void Choose(C3DSetupDlg& dialog, const QString& name) {
        const int row = RowNamed(dialog, name);
        QVERIFY(row >= 0);
        dialog.ModelList()->setCurrentItem(dialog.ModelList()->topLevelItem(row));
    }

    static std::vector<std::pair<QString, QString>> ServoRows(const C3DSetupDlg& dialog) {
        std::vector<std::pair<QString, QString>> rows;
        for (int i = 0; i < dialog.ServoList()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = dialog.ServoList()->topLevelItem(i);
            rows.emplace_back(item->text(0), item->text(1));
        }
        return rows;
    }

private slots:
    void initTestCase() {
        SetUILanguage(Language::English);
        MakeFolder();
    }

    // Opening hides the 3D window and turns its preview on; the stored setting is chosen, its
    // line and picture shown and its model loaded; the first show brings the 3D window back.
    void OpeningChoosesTheStoredSettingAndPreviewsIt() {
        RecordingModelWindow window;
        CInitData settings = StoredSettings();
        RecordingMessageSink messages;
        C3DSetupDlg dialog(Context(window, settings, messages));

        QCOMPARE(window.shownHistory, std::vector<bool>{false});
        QVERIFY(window.Preview());
        QCOMPARE(dialog.ModelList()->topLevelItemCount(), 3);
        QCOMPARE(dialog.ModelList()->headerItem()->text(0), QStringLiteral("Model Name"));
        QCOMPARE(dialog.ServoList()->headerItem()->text(0), QStringLiteral("Servo ID"));
        QCOMPARE(dialog.SelectedRow(), RowNamed(dialog, QStringLiteral("Beta")));
        QCOMPARE(dialog.ModelList()->currentItem()->text(1), QStringLiteral("second"));
        QCOMPARE(window.loads, std::vector<std::string>{"b.3di"});
        QCOMPARE(ServoRows(dialog), (std::vector<std::pair<QString, QString>>{{"1", "2 waist"}}));
        // The picture (400 x 100) is scaled to fit the picture area, keeping its shape.
        const QPixmap picture = dialog.Picture()->pixmap();
        QVERIFY(!picture.isNull());
        QVERIFY(picture.width() <= dialog.Picture()->width());
        QCOMPARE(picture.width(), 4 * picture.height());
        // The mouse settings as stored: a reverse factor of -1 ticks its box.
        QCOMPARE(dialog.SpeedSlider(C3DSetupDlg::kRotate)->value(), 5);
        QCOMPARE(dialog.SpeedSlider(C3DSetupDlg::kZoom)->value(), 50);
        QVERIFY(dialog.ReverseBox(C3DSetupDlg::kRotate)->isChecked());
        QVERIFY(!dialog.ReverseBox(C3DSetupDlg::kMove)->isChecked());
        QCOMPARE(dialog.ButtonChoice(C3DSetupDlg::kMove)->currentText(),
                 QStringLiteral("Right Button"));
        QCOMPARE(dialog.ButtonChoice(C3DSetupDlg::kZoom)->currentText(),
                 QStringLiteral("Left & Right Button"));
        QVERIFY(!dialog.ForemostBox()->isChecked());

        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(window.shownHistory, (std::vector<bool>{false, true}));
        // "Display ON / OFF" turns the 3D window off and on.
        dialog.DisplayButton()->click();
        QVERIFY(!window.shown);
        dialog.DisplayButton()->click();
        QVERIFY(window.shown);
        dialog.CancelButton()->click();
        QVERIFY(!window.Preview());
    }

    // '+' lines show their number, '!' lines a blank; other lines and lines beyond the count
    // are not listed. Choosing another row loads its model and shows its lines and picture (a
    // picture that does not load leaves the area empty).
    void ChoosingARowShowsItsLinesAndLoadsItsModel() {
        RecordingModelWindow window;
        CInitData settings = StoredSettings();
        RecordingMessageSink messages;
        C3DSetupDlg dialog(Context(window, settings, messages));

        Choose(dialog, QStringLiteral("Alpha"));
        QCOMPARE(window.loads, (std::vector<std::string>{"b.3di", "a.3di"}));
        QCOMPARE(ServoRows(dialog), (std::vector<std::pair<QString, QString>>{
                                        {"1", "1 head"}, {"2", "7 right elbow"}, {"", "spare"}}));
        QVERIFY(dialog.Picture()->pixmap().isNull());

        Choose(dialog, QStringLiteral("Gamma"));
        QCOMPARE(window.loads.back(), std::string("c.3di"));
        QVERIFY(ServoRows(dialog).empty());
        QVERIFY(dialog.Picture()->pixmap().isNull());
        QVERIFY(window.Preview());
        QVERIFY(messages.Entries().empty());
    }

    // OK stores the chosen file, the speeds, the reverse factors (ticked -1, else +1), the
    // button choices and the foremost flag, loads the stored model again and shows message 98.
    void OkStoresEverySettingAndReloadsTheModel() {
        RecordingModelWindow window;
        CInitData settings = StoredSettings();
        RecordingMessageSink messages;
        C3DSetupDlg dialog(Context(window, settings, messages));
        dialog.show();

        Choose(dialog, QStringLiteral("Alpha"));
        Choose(dialog, QStringLiteral("Gamma"));
        Choose(dialog, QStringLiteral("Alpha"));
        dialog.SpeedSlider(C3DSetupDlg::kRotate)->setValue(1);
        dialog.SpeedSlider(C3DSetupDlg::kMove)->setValue(33);
        dialog.SpeedSlider(C3DSetupDlg::kZoom)->setValue(7);
        dialog.ReverseBox(C3DSetupDlg::kRotate)->setChecked(false);
        dialog.ReverseBox(C3DSetupDlg::kZoom)->setChecked(true);
        dialog.ButtonChoice(C3DSetupDlg::kRotate)->setCurrentIndex(2);
        dialog.ButtonChoice(C3DSetupDlg::kMove)->setCurrentIndex(0);
        dialog.ButtonChoice(C3DSetupDlg::kZoom)->setCurrentIndex(1);
        dialog.ForemostBox()->setChecked(true);
        window.loads.clear();
        dialog.OkButton()->click();

        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(settings.File3D(), std::string("a.3di"));
        Mouse3DSettings expected;
        expected.rotateSpeed = 1;
        expected.panSpeed = 33;
        expected.zoomSpeed = 7;
        expected.rotateReverse = 1;
        expected.panReverse = 1;
        expected.zoomReverse = -1;
        expected.rotateButton = 2;
        expected.panButton = 0;
        expected.zoomButton = 1;
        QVERIFY(settings.Mouse3D() == expected);
        QCOMPARE(settings.WindowMode3D(), 1);
        QCOMPARE(window.loads, std::vector<std::string>{"a.3di"});
        QCOMPARE(messages.Numbers(), std::vector<int>{kMsgReboot3DWindow});
        QVERIFY(!window.Preview());
    }

    // Cancel and the close box store nothing and load the stored model again, undoing the
    // preview; the preview ends.
    void CancelAndTheCloseBoxRestoreTheStoredModel_data() {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Cancel") << false;
        QTest::newRow("close box") << true;
    }
    void CancelAndTheCloseBoxRestoreTheStoredModel() {
        QFETCH(bool, closeBox);
        RecordingModelWindow window;
        CInitData settings = StoredSettings();
        const Mouse3DSettings storedMouse = settings.Mouse3D();
        RecordingMessageSink messages;
        C3DSetupDlg dialog(Context(window, settings, messages));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        Choose(dialog, QStringLiteral("Gamma"));
        dialog.SpeedSlider(C3DSetupDlg::kRotate)->setValue(40);
        dialog.ForemostBox()->setChecked(true);
        if (closeBox) {
            QVERIFY(dialog.close());
        } else {
            dialog.CancelButton()->click();
        }

        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(window.loads, (std::vector<std::string>{"b.3di", "c.3di", "b.3di"}));
        QCOMPARE(settings.File3D(), std::string("b.3di"));
        QVERIFY(settings.Mouse3D() == storedMouse);
        QCOMPARE(settings.WindowMode3D(), 0);
        QVERIFY(messages.Entries().empty());
        QCOMPARE(window.previewHistory, (std::vector<bool>{true, false}));
    }

    // A stored file that is not in the folder chooses no row; OK then keeps the stored name
    // rather than storing an empty one, and the model of the stored name is loaded (none).
    void OkWithoutAChosenRowKeepsTheStoredFile() {
        RecordingModelWindow window;
        CInitData settings = StoredSettings();
        settings.SetFile3D("gone.3di");
        RecordingMessageSink messages;
        C3DSetupDlg dialog(Context(window, settings, messages));
        QCOMPARE(dialog.SelectedRow(), -1);
        QVERIFY(window.loads.empty());
        QVERIFY(ServoRows(dialog).empty());

        dialog.OkButton()->click();
        QCOMPARE(settings.File3D(), std::string("gone.3di"));
        QCOMPARE(window.loads, std::vector<std::string>{""});
        QCOMPARE(messages.Numbers(), std::vector<int>{kMsgReboot3DWindow});
    }

    // The Japanese window has Japanese column texts.
    void JapaneseColumns() {
        const Language previous = UILanguage();
        SetUILanguage(Language::Japanese);
        RecordingModelWindow window;
        CInitData settings = StoredSettings();
        RecordingMessageSink messages;
        C3DSetupDlg dialog(Context(window, settings, messages));
        SetUILanguage(previous);
        QCOMPARE(dialog.ModelList()->headerItem()->text(0), QStringLiteral("モデル名"));
        QCOMPARE(dialog.ServoList()->headerItem()->text(0), QStringLiteral("サーボID"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("3Dモデル設定"));
    }
};

}  // namespace zqx::test

QTEST_MAIN(zqx::test::ModelSettingDialogTest)
#include "model_setting_dialog_test.moc"
