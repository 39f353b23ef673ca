/*
 * Tests for the settings object, which reads the program's INI file, checks each key against its
 * rules, fills sixty servo template rows and writes back only the keys it owns. Each test builds
 * settings over a fake environment and writes a settings text into a scratch folder, usually the
 * minimal file with edits. It then loads that text with a servo catalogue and checks the getters,
 * the result's status, section, key and reason, or the bytes a save leaves. Save depends on a
 * successful Load: after a failed load IsLoaded is false and Save refuses.
 */
#include "core/model/init_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/base/ini_file.h"
#include "core/base/program_folder.h"
#include "support/scratch_dir.h"

namespace zqx {
namespace {

using test::FakeEnvironment;
using test::ReadBytes;
using test::ScratchDir;

// The settings file and servo catalogue shipped in the source tree's data folder, used by the
// tests that load the real files.
const std::filesystem::path kShippedIni =
    std::filesystem::path(ZQX_SOURCE_DIR) / "data" / "ZaziraDavaroZQX70.ini";
const std::filesystem::path kShippedCatalogue =
    std::filesystem::path(ZQX_SOURCE_DIR) / "data" / "Data" / "Servo";
// The fake environment's documents folder. The default data path lies beneath it and is what load
// fills in when LastDir is absent.
constexpr const char* kDocuments = "/home/tester/Documents";
constexpr const char* kDefaultDataPath = "/home/tester/Documents/ZQX70ME";

// Every test builds settings over this fixed environment, so the default data path does not depend
// on the machine running the tests.
CInitData MakeSettings() {
    return CInitData(
        FakeEnvironment({{"HOME", "/home/tester"}, {"XDG_DOCUMENTS_DIR", kDocuments}}));
}

// The smallest file that loads: the keys without a usable default, and a data path.
const std::string kMinimal =
    "[CONNECT]\n"
    "Family=1\n"
    "Type=1\n"
    "[CONTROL]\n"
    "AVRDUDE=-p m128 -c stk500 -D -V\n"
    "3DFile=\n"
    "Spin=1.0\n"
    "[FRAME]\n"
    "SecFrame=10\n"
    "MotionMinFrame=1\n"
    "MotionMaxFrame=600\n"
    "ScenarioMinFrame=1\n"
    "ScenarioMaxFrame=6000\n"
    "[OPTION]\n"
    "Led1=LED1\n"
    "Led2=LED2\n"
    "Buzzer1=Buzzer\n"
    "[SERVO]\n"
    "ServoCnt=20\n"
    "SPEED=115200\n"
    "[PROJECT]\n"
    "LastDir=/home/u/robots\n";

// One change to a settings text: set a key (added where missing) or, without a value, remove it.
struct Edit {
    std::string section;
    std::string key;
    // Holding a value means the key is set through IniFile. No value means the key's line is
    // removed, and that line must then exist.
    std::optional<std::string> value;
};

// Edits apply in order. Setting goes through IniFile so a missing key is added to its section.
// Removal finds the first "\nKEY=" and erases from the line start through its newline: for
// "\nSpin=1.0\n[FRAME]" it erases "Spin=1.0\n". A key on the text's very first line cannot be
// removed this way.
std::string Apply(std::string text, const std::vector<Edit>& edits) {
    for (const Edit& e : edits) {
        if (e.value) {
            IniFile ini;
            ini.SetText(text);
            EXPECT_EQ(ini.SetString(e.section, e.key, *e.value), IniStatus::Ok);
            text = ini.Text();
            continue;
        }
        const std::string start = "\n" + e.key + "=";
        const std::size_t at = text.find(start);
        EXPECT_NE(at, std::string::npos) << e.key;
        if (at != std::string::npos) {
            text.erase(at + 1, text.find('\n', at + 1) - at);
        }
    }
    return text;
}

// Before any load, the constructor's defaults hold: speed 115200, the list colour, zero counts, an
// empty data path and sixty blank template rows. The rows are addressed 0 to 59, and indexes
// outside that range return null.
TEST(CInitData, StartsWithItsDefaults) {
    CInitData settings = MakeSettings();
    EXPECT_EQ(settings.ServoSpeed(), 115200);
    EXPECT_EQ(settings.ListColor(), 15787750u);
    EXPECT_EQ(settings.ServoCount(), 0);
    EXPECT_EQ(settings.SpinStep(), 0.0f);
    EXPECT_EQ(settings.OptionDefCount(), 0);
    EXPECT_TRUE(settings.DataPath().empty());
    for (const CServoParamData& row : settings.TemplateRows()) {
        EXPECT_EQ(row, CServoParamData{});
    }
    EXPECT_NE(settings.TemplateRow(59), nullptr);
    EXPECT_EQ(settings.TemplateRow(60), nullptr);
    EXPECT_EQ(settings.TemplateRow(-1), nullptr);
    EXPECT_FALSE(settings.IsLoaded());
}

TEST(CInitData, LoadsTheShippedSettings) {
    ServoCatalogue catalogue;
    ASSERT_TRUE(catalogue.Load(kShippedCatalogue).Ok());
    CInitData settings = MakeSettings();
    const InitResult result = settings.Load(kShippedIni, catalogue);
    ASSERT_TRUE(result.Ok()) << result.reason;
    EXPECT_TRUE(settings.IsLoaded());

    EXPECT_EQ(settings.Family(), 1);
    EXPECT_EQ(settings.Type(), 1);
    // After this load Frame is expected to hold the int32 minimum.
    EXPECT_EQ(settings.Frame(), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(settings.ProgrammerOptions(), "-p m128 -c stk500 -D -V");
    EXPECT_EQ(settings.ListColor(), 15787750u);
    EXPECT_EQ(settings.Display3D(), 1);
    EXPECT_EQ(settings.WindowMode3D(), 0);
    // The sample model, so that a first start shows a robot; it ships beside the settings.
    EXPECT_EQ(settings.File3D(), "zqx70_sample.3di");
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(ZQX_SOURCE_DIR) / "data" /
                                                 "Data" / "System" / "3D" / settings.File3D()));
    EXPECT_FLOAT_EQ(settings.SpinStep(), 1.0f);
    EXPECT_EQ(settings.Mouse3D(), (Mouse3DSettings{10, 10, 10, 1, 1, 1, 0, 1, 2}));
    EXPECT_EQ(settings.SecFrame(), 10);
    EXPECT_EQ(settings.MotionMinFrame(), 1);
    EXPECT_EQ(settings.MotionMaxFrame(), 600);
    EXPECT_EQ(settings.ScenarioMaxFrame(), 6000);
    EXPECT_EQ(settings.ServoCount(), 20);
    EXPECT_EQ(settings.ServoSpeed(), 115200);
    // The shipped file has no [PROJECT] section, so the data path becomes the default under the
    // fake documents folder.
    EXPECT_EQ(settings.DataPath(), kDefaultDataPath);

    // Three option definitions, one per kind 0 to 2. Each is found both by position and by kind,
    // and each has a name. Kind 3 exists in neither lookup.
    ASSERT_EQ(settings.OptionDefCount(), 3);
    for (int kind = 0; kind < 3; ++kind) {
        ASSERT_NE(settings.OptionDef(kind), nullptr);
        EXPECT_EQ(settings.OptionDef(kind)->kind, kind);
        EXPECT_EQ(settings.OptionDefByKind(kind), settings.OptionDef(kind));
        EXPECT_FALSE(settings.OptionDef(kind)->name.empty());
    }
    EXPECT_EQ(settings.OptionDef(3), nullptr);
    EXPECT_EQ(settings.OptionDefByKind(3), nullptr);

    // Every template row has a type code the catalogue knows. Its torque, acceleration time, punch
    // and both slopes are copied from that type's record, its ids run from 1, and its right limit
    // lies above its left.
    for (int n = 0; n < CInitData::kTemplateRows; ++n) {
        SCOPED_TRACE(n);
        const CServoParamData& row = *settings.TemplateRow(n);
        const ServoTypeEntry* type = catalogue.FindByCode(row.Type);
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(row.Id, n + 1);
        EXPECT_FALSE(row.Part.empty());
        EXPECT_GT(row.RLimit.Value(), row.LRimit.Value());
        EXPECT_TRUE(row.InitAngle.Valid());
        EXPECT_EQ(row.Version.Text(), "100.0");
        EXPECT_EQ(row.Comspeed, 115200);
        EXPECT_EQ(row.Margine, 2);
        EXPECT_EQ(row.RevMarg, 2);
        EXPECT_EQ(row.Torq, type->record.MaxTorque());
        EXPECT_EQ(row.Time, type->record.AccelerationTime());
        EXPECT_EQ(row.Punch, type->record.Punch());
        EXPECT_EQ(row.Slo, type->record.CwSlope());
        EXPECT_EQ(row.RevSlo, type->record.CcwSlope());
    }
    EXPECT_EQ(settings.TemplateRow(0)->Name, "S001");
    EXPECT_EQ(settings.TemplateRow(0)->Part, "Head");
    EXPECT_EQ(settings.TemplateRow(59)->Name, "S060");
}

// Saving the unchanged shipped file appends only a blank line and the missing [PROJECT] section
// with the default data path. A second load and save then gives the same template rows and the
// same bytes.
TEST(CInitData, SavingUnchangedShippedSettingsOnlyAddsTheDataPath) {
    ScratchDir dir;
    const std::string original = ReadBytes(kShippedIni);
    const auto copy = dir.Write("ZaziraDavaroZQX70.ini", original);
    ServoCatalogue catalogue;
    ASSERT_TRUE(catalogue.Load(kShippedCatalogue).Ok());
    CInitData settings = MakeSettings();
    ASSERT_TRUE(settings.Load(copy, catalogue).Ok());

    ASSERT_TRUE(settings.Save(copy).Ok());
    EXPECT_EQ(ReadBytes(copy),
              original + "\n[PROJECT]\nLastDir=" + std::string(kDefaultDataPath) + "\n");

    // From now on nothing changes.
    const std::string once = ReadBytes(copy);
    CInitData again = MakeSettings();
    ASSERT_TRUE(again.Load(copy, catalogue).Ok());
    EXPECT_EQ(again.TemplateRows(), settings.TemplateRows());
    ASSERT_TRUE(again.Save(copy).Ok());
    EXPECT_EQ(ReadBytes(copy), once);
}

TEST(CInitData, LoadEnforcesEveryRule) {
    const std::string s255(255, 's');
    const std::string s256(256, 's');
    struct Case {
        const char* name;
        std::vector<Edit> edits;
        InitStatus status;
        const char* key;  // the key the result names on failure
    };
    // Limits covered: AVRDUDE and 3DFile pass at 1023 bytes, option and servo names at 255, and
    // LastDir at 2047, and one byte more gives TextTooLong. A missing AVRDUDE or ServoCnt takes a
    // default, while a missing Spin or frame key fails. The last case breaks DIR9 and
    // MotionMinFrame together and the frame key is named, so frame rules are checked before the
    // servo rows.
    const Case cases[] = {
        {"minimal file", {}, InitStatus::Ok, ""},
        {"AVRDUDE missing takes the default", {{"CONTROL", "AVRDUDE", {}}}, InitStatus::Ok, ""},
        {"AVRDUDE empty", {{"CONTROL", "AVRDUDE", ""}}, InitStatus::RuleBroken, "AVRDUDE"},
        {"AVRDUDE 1023 bytes",
         {{"CONTROL", "AVRDUDE", std::string(1023, 'a')}},
         InitStatus::Ok,
         ""},
        {"AVRDUDE 1024 bytes",
         {{"CONTROL", "AVRDUDE", std::string(1024, 'a')}},
         InitStatus::TextTooLong,
         "AVRDUDE"},
        {"3DFile 1024 bytes",
         {{"CONTROL", "3DFile", std::string(1024, 'f')}},
         InitStatus::TextTooLong,
         "3DFile"},
        {"Spin missing", {{"CONTROL", "Spin", {}}}, InitStatus::RuleBroken, "Spin"},
        {"Spin empty", {{"CONTROL", "Spin", ""}}, InitStatus::RuleBroken, "Spin"},
        {"Spin 256 bytes",
         {{"CONTROL", "Spin", "1." + std::string(254, '0')}},
         InitStatus::TextTooLong,
         "Spin"},
        {"MotionMaxFrame 0", {{"FRAME", "MotionMaxFrame", "0"}}, InitStatus::Ok, ""},
        {"MotionMaxFrame -1",
         {{"FRAME", "MotionMaxFrame", "-1"}},
         InitStatus::RuleBroken,
         "MotionMaxFrame"},
        {"SecFrame missing", {{"FRAME", "SecFrame", {}}}, InitStatus::RuleBroken, "SecFrame"},
        {"ScenarioMinFrame empty",
         {{"FRAME", "ScenarioMinFrame", ""}},
         InitStatus::RuleBroken,
         "ScenarioMinFrame"},
        {"ScenarioMaxFrame missing",
         {{"FRAME", "ScenarioMaxFrame", {}}},
         InitStatus::RuleBroken,
         "ScenarioMaxFrame"},
        {"Led2 empty", {{"OPTION", "Led2", ""}}, InitStatus::RuleBroken, "Led2"},
        {"Buzzer1 missing", {{"OPTION", "Buzzer1", {}}}, InitStatus::RuleBroken, "Buzzer1"},
        {"Led1 255 bytes", {{"OPTION", "Led1", s255}}, InitStatus::Ok, ""},
        {"Led1 256 bytes", {{"OPTION", "Led1", s256}}, InitStatus::TextTooLong, "Led1"},
        {"ServoCnt missing takes 20", {{"SERVO", "ServoCnt", {}}}, InitStatus::Ok, ""},
        {"ServoCnt 0", {{"SERVO", "ServoCnt", "0"}}, InitStatus::RuleBroken, "ServoCnt"},
        {"SPEED not a number", {{"SERVO", "SPEED", "fast"}}, InitStatus::RuleBroken, "SPEED"},
        {"ID3 0", {{"SERVO", "ID3", "0"}}, InitStatus::RuleBroken, "ID3"},
        {"DIR7 1", {{"SERVO", "DIR7", "1"}}, InitStatus::Ok, ""},
        {"DIR7 2", {{"SERVO", "DIR7", "2"}}, InitStatus::RuleBroken, "DIR7"},
        {"DIR7 -1", {{"SERVO", "DIR7", "-1"}}, InitStatus::RuleBroken, "DIR7"},
        {"NAME7 empty", {{"SERVO", "NAME7", ""}}, InitStatus::RuleBroken, "NAME7"},
        {"NAME60 255 bytes", {{"SERVO", "NAME60", s255}}, InitStatus::Ok, ""},
        {"NAME60 256 bytes", {{"SERVO", "NAME60", s256}}, InitStatus::TextTooLong, "NAME60"},
        {"LastDir 2047 bytes",
         {{"PROJECT", "LastDir", "/" + std::string(2046, 'd')}},
         InitStatus::Ok,
         ""},
        {"LastDir 2048 bytes",
         {{"PROJECT", "LastDir", "/" + std::string(2047, 'd')}},
         InitStatus::TextTooLong,
         "LastDir"},
        {"first broken rule wins",
         {{"SERVO", "DIR9", "5"}, {"FRAME", "MotionMinFrame", "-3"}},
         InitStatus::RuleBroken,
         "MotionMinFrame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const auto path = dir.Write("s.ini", Apply(kMinimal, c.edits));
        CInitData settings = MakeSettings();
        // An empty catalogue is passed, so rules are checked without any servo type being joined.
        const InitResult result = settings.Load(path, ServoCatalogue{});
        EXPECT_EQ(result.status, c.status) << result.reason;
        EXPECT_EQ(result.key, c.key);
        EXPECT_EQ(settings.IsLoaded(), c.status == InitStatus::Ok);
        if (c.status != InitStatus::Ok) {
            // Each failure reason contains "] KEY ", that is, the bracketed section followed by
            // the key name.
            EXPECT_NE(result.reason.find(std::string("] ") + c.key + " "), std::string::npos)
                << result.reason;
        }
    }
}

// The reason reads "[SECTION] KEY rule", and the section is also reported on its own.
TEST(CInitData, FailureNamesTheKeyAndTheRule) {
    ScratchDir dir;
    const auto path = dir.Write("s.ini", Apply(kMinimal, {{"FRAME", "MotionMaxFrame", "-1"}}));
    CInitData settings = MakeSettings();
    const InitResult result = settings.Load(path, ServoCatalogue{});
    EXPECT_EQ(result.section, "FRAME");
    EXPECT_EQ(result.reason, "[FRAME] MotionMaxFrame must be 0 or more");
}

// Load stops at the first broken key but keeps what it had read. Spin and NAME2 are applied, row
// index 5 has its numbered default, and row index 7 is still blank because DIR7 broke inside row
// index 6. The data path stays empty because it is filled only later.
TEST(CInitData, FailedLoadKeepsWhatWasReadAndRefusesToSave) {
    ScratchDir dir;
    const std::string text = Apply(
        kMinimal, {{"CONTROL", "Spin", "2.5"}, {"SERVO", "NAME2", "Neck"}, {"SERVO", "DIR7", "2"}});
    const auto path = dir.Write("s.ini", text);
    CInitData settings = MakeSettings();
    ASSERT_EQ(settings.Load(path, ServoCatalogue{}).key, "DIR7");

    EXPECT_FLOAT_EQ(settings.SpinStep(), 2.5f);
    EXPECT_EQ(settings.MotionMaxFrame(), 600);
    EXPECT_EQ(settings.OptionDefCount(), 3);
    EXPECT_EQ(settings.TemplateRow(1)->Part, "Neck");
    EXPECT_EQ(settings.TemplateRow(5)->Part, "SERVO006");
    EXPECT_EQ(settings.TemplateRow(7)->Part, "");  // not reached
    EXPECT_TRUE(settings.DataPath().empty());

    // Writing these half-read values back would leave a file that can never load again.
    EXPECT_EQ(settings.Save(path).status, InitStatus::NotLoaded);
    EXPECT_EQ(ReadBytes(path), text);
}

// A missing file fails with FileMissing and names the file. It is still processed like an empty
// file, so the defaults before the first required key are in place. A folder gives FileUnreadable,
// and a file holding a NUL byte gives FileNotText.
TEST(CInitData, ReportsFilesItCannotRead) {
    ScratchDir dir;
    CInitData settings = MakeSettings();
    InitResult result = settings.Load(dir.Path() / "missing.ini", ServoCatalogue{});
    EXPECT_EQ(result.status, InitStatus::FileMissing);
    EXPECT_NE(result.reason.find("missing.ini"), std::string::npos);
    // Loaded like an empty file: the defaults before the first required key are in place.
    EXPECT_EQ(settings.ProgrammerOptions(), "-p m128 -c stk500 -D -V");

    EXPECT_EQ(settings.Load(dir.Path(), ServoCatalogue{}).status, InitStatus::FileUnreadable);

    const auto binary = dir.Write("bin.ini", kMinimal + std::string(1, '\0'));
    result = settings.Load(binary, ServoCatalogue{});
    EXPECT_EQ(result.status, InitStatus::FileNotText);
    EXPECT_FALSE(settings.IsLoaded());
}

// ScenarioMinFrame is validated on load and written back as read. ServoCnt keeps 24 rather than
// the default 20 and is saved as read.
TEST(CInitData, ScenarioMinFrameIsOnlyCheckedAndServoCntIsKept) {
    ScratchDir dir;
    const auto path = dir.Write("s.ini", Apply(kMinimal, {{"FRAME", "ScenarioMinFrame", "5"},
                                                          {"SERVO", "ServoCnt", "24"}}));
    CInitData settings = MakeSettings();
    ASSERT_TRUE(settings.Load(path, ServoCatalogue{}).Ok());
    EXPECT_EQ(settings.ServoCount(), 24);

    ASSERT_TRUE(settings.Save(path).Ok());
    IniFile saved;
    ASSERT_EQ(saved.Load(path), IniStatus::Ok);
    EXPECT_EQ(saved.GetString("SERVO", "ServoCnt"), "24");
    EXPECT_EQ(saved.GetString("FRAME", "ScenarioMinFrame"), "5");
}

// Without NAME7, the part name is "SERVO" plus the three-digit number. Name is "S" plus that
// number even when NAMEn is given, as row index 5 shows. The limits default to ±150.0 and the
// other fields to zero.
TEST(CInitData, MissingNameTakesTheNumberedDefault) {
    ScratchDir dir;
    const auto path = dir.Write("s.ini", Apply(kMinimal, {{"SERVO", "NAME6", "Six"}}));
    CInitData settings = MakeSettings();
    ASSERT_TRUE(settings.Load(path, ServoCatalogue{}).Ok());
    const CServoParamData& row7 = *settings.TemplateRow(6);
    EXPECT_EQ(row7.Part, "SERVO007");
    EXPECT_EQ(row7.Name, "S007");
    EXPECT_EQ(row7.Id, 7);
    EXPECT_EQ(row7.Rotate, 0);
    EXPECT_EQ(row7.RLimit.Text(), "+150.0");
    EXPECT_EQ(row7.LRimit.Text(), "-150.0");
    EXPECT_EQ(row7.InitAngle.Text(), "+000.0");
    EXPECT_EQ(row7.Type, 0);
    EXPECT_EQ(settings.TemplateRow(5)->Part, "Six");
    EXPECT_EQ(settings.TemplateRow(5)->Name, "S006");
}

TEST(CInitData, AnglesAreTenthsClampedAndWrittenBackAsRead) {
    struct Case {
        const char* key;
        const char* text;
        const char* angleText;
        const char* written;
    };
    // Angle keys hold tenths, so 1234 reads +123.4. Values beyond ±9999 clamp to ±999.9, including
    // 99999999999, which lies beyond int32. Save writes the clamped tenths, so 123456 is written
    // as 9999.
    const Case cases[] = {
        {"MAX3", "1234", "+123.4", "1234"},        {"MIN3", "7", "+000.7", "7"},
        {"MAX3", "123456", "+999.9", "9999"},      {"MIN3", "-123456", "-999.9", "-9999"},
        {"INIT3", "-5", "-000.5", "-5"},           {"INIT3", "-9999", "-999.9", "-9999"},
        {"MAX3", "99999999999", "+999.9", "9999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.text);
        ScratchDir dir;
        const auto path = dir.Write("s.ini", Apply(kMinimal, {{"SERVO", c.key, c.text}}));
        CInitData settings = MakeSettings();
        ASSERT_TRUE(settings.Load(path, ServoCatalogue{}).Ok());
        const CServoParamData& row = *settings.TemplateRow(2);
        const std::string key = c.key;
        // Picks the field the key names: MAX to RLimit, MIN to LRimit, and anything else to
        // InitAngle.
        const CAngleField& angle = key.starts_with("MAX")   ? row.RLimit
                                   : key.starts_with("MIN") ? row.LRimit
                                                            : row.InitAngle;
        EXPECT_EQ(angle.Text(), c.angleText);

        ASSERT_TRUE(settings.Save(path).Ok());
        IniFile saved;
        ASSERT_EQ(saved.Load(path), IniStatus::Ok);
        EXPECT_EQ(saved.GetString("SERVO", c.key), c.written);
    }
}

TEST(CInitData, SaveTouchesOnlyTheKeysTheProgramOwns) {
    ScratchDir dir;
    // Odd spacing, comments, CR LF lines and read-only keys: all of it stays as it is.
    const std::string before =
        "; installation settings\r\n"
        "[CONNECT]\r\n"
        "Family = 1\r\n"
        "Type=1\r\n"
        "Frame=3\r\n"
        "\r\n"
        "[CONTROL]\r\n"
        "AVRDUDE = -p m128 -c stk500 -D -V ; not a comment\r\n"
        "ListColor=0x10\r\n"
        "3DDisplay=1\r\n"
        "3DWMode = 1\r\n"
        "3dfile=robot.set\r\n"
        "Spin=  0.50\r\n"
        "[FRAME]\r\n"
        "SecFrame=10\r\n"
        "MotionMinFrame=+1\r\n"
        "MotionMaxFrame=600 ticks\r\n"
        "ScenarioMinFrame=1\r\n"
        "ScenarioMaxFrame=6000\r\n"
        "[OPTION]\r\n"
        "Led1=\x83\x8C\x83\x66\x83\x42\r\n"
        "Led2=Eye\r\n"
        "Buzzer1=Buzzer\r\n"
        "[servo]\r\n"
        "ServoCnt=20\r\n"
        "; first servo\r\n"
        "NAME1=Head\r\n"
        "MAX1=900\r\n"
        "SPEED=115200\r\n"
        "\r\n"
        "[PROJECT]\r\n"
        "LastDir=/home/u/robots\r\n";
    const auto path = dir.Write("s.ini", before);
    CInitData settings = MakeSettings();
    ASSERT_TRUE(settings.Load(path, ServoCatalogue{}).Ok());
    // "0x10" reads as 0, the leading decimal digits. Spaces around '=' are tolerated, and "600
    // ticks" reads as 600. The option name keeps the file's bytes unchanged.
    EXPECT_EQ(settings.ListColor(), 0u);
    EXPECT_EQ(settings.WindowMode3D(), 1);
    EXPECT_EQ(settings.MotionMaxFrame(), 600);
    EXPECT_EQ(settings.OptionDefByKind(tagOPTIONDEF::kLed1)->name, "\x83\x8C\x83\x66\x83\x42");

    settings.SetDisplay3D(0);
    ASSERT_EQ(settings.SetDataPath("/home/u/other"), InitStatus::Ok);
    // Template rows are edited through the pointer TemplateRow returns; Save picks these edits up.
    settings.TemplateRow(0)->Part = "Neck";
    settings.TemplateRow(0)->RLimit.Set(45.0);
    ASSERT_TRUE(settings.Save(path).Ok());

    std::string after = before;
    // Changes the first occurrence of `from` in the expected text, and fails the test if it is
    // absent.
    const auto replace = [&after](const std::string& from, const std::string& to) {
        const std::size_t at = after.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        after.replace(at, from.size(), to);
    };
    replace("3DDisplay=1\r\n", "3DDisplay=0\r\n");
    replace("NAME1=Head\r\n", "NAME1=Neck\r\n");
    replace("MAX1=900\r\n", "MAX1=450\r\n");
    replace("LastDir=/home/u/robots\r\n", "LastDir=/home/u/other\r\n");
    // The keys the file lacked come after the last key of their section, in saving order.
    std::string added;
    // For each of the 60 servos, the keys ID, NAME, DIR, MAX, MIN, INIT and TYPE are added in that
    // order with their defaults. NAME1 and MAX1 are skipped because the lowercase [servo] section
    // already had them, so section names match regardless of case.
    for (int n = 1; n <= 60; ++n) {
        const std::string i = std::to_string(n);
        added += "ID" + i + "=" + i + "\r\n";
        if (n != 1) {
            added += "NAME" + i + "=SERVO" + (n < 10 ? "00" : "0") + i + "\r\n";
        }
        added += "DIR" + i + "=0\r\n";
        if (n != 1) {
            added += "MAX" + i + "=1500\r\n";
        }
        added += "MIN" + i + "=-1500\r\n";
        added += "INIT" + i + "=0\r\n";
        added += "TYPE" + i + "=0\r\n";
    }
    replace("SPEED=115200\r\n", "SPEED=115200\r\n" + added);
    // The missing CONTROL keys follow Spin, the section's last key. No 3DFile is added because the
    // file's "3dfile" key counts as present.
    replace("Spin=  0.50\r\n",
            "Spin=  0.50\r\nSpeedKaiten=10\r\nSpeedHeikouidou=10\r\nSpeedKakusyuku=10\r\n"
            "RevKaiten=1\r\nRevHeikouidou=1\r\nRevKakusyuku=1\r\n"
            "BtnKaiten=0\r\nBtnHeikouidou=1\r\nBtnKakusyuku=2\r\n");
    EXPECT_EQ(ReadBytes(path), after);
}

// With LastDir removed, the data path takes the default, and the next save writes it into the
// file.
TEST(CInitData, FirstStartWritesTheDefaultDataPath) {
    ScratchDir dir;
    const auto path = dir.Write("s.ini", Apply(kMinimal, {{"PROJECT", "LastDir", {}}}));
    CInitData settings = MakeSettings();
    ASSERT_TRUE(settings.Load(path, ServoCatalogue{}).Ok());
    EXPECT_EQ(settings.DataPath(), kDefaultDataPath);
    ASSERT_TRUE(settings.Save(path).Ok());
    IniFile saved;
    ASSERT_EQ(saved.Load(path), IniStatus::Ok);
    EXPECT_EQ(saved.GetString("PROJECT", "LastDir"), kDefaultDataPath);
}

// Saving to a file that does not exist creates it. SERVO comes first, PROJECT and then CONTROL
// last, separated by blank lines. Each holds only keys that Save writes, so CONTROL has no AVRDUDE
// or Spin.
TEST(CInitData, SaveCreatesAMissingFileWithTheWrittenKeysInOrder) {
    ScratchDir dir;
    const auto source = dir.Write("s.ini", kMinimal);
    CInitData settings = MakeSettings();
    ASSERT_TRUE(settings.Load(source, ServoCatalogue{}).Ok());
    const auto target = dir.Path() / "new.ini";
    ASSERT_TRUE(settings.Save(target).Ok());

    const std::string text = ReadBytes(target);
    EXPECT_TRUE(
        text.starts_with("[SERVO]\nServoCnt=20\nSPEED=115200\nID1=1\nNAME1=SERVO001\n"
                         "DIR1=0\nMAX1=1500\nMIN1=-1500\nINIT1=0\nTYPE1=0\nID2=2\n"))
        << text.substr(0, 200);
    EXPECT_TRUE(
        text.ends_with("TYPE60=0\n\n[PROJECT]\nLastDir=/home/u/robots\n\n[CONTROL]\n"
                       "3DWMode=0\n3DDisplay=1\n3DFile=\nSpeedKaiten=10\n"
                       "SpeedHeikouidou=10\nSpeedKakusyuku=10\nRevKaiten=1\n"
                       "RevHeikouidou=1\nRevKakusyuku=1\nBtnKaiten=0\nBtnHeikouidou=1\n"
                       "BtnKakusyuku=2\n"))
        << text.substr(text.size() - 300);
}

// The setters refuse texts over their limit (2047 for the data path, 1023 for 3DFile) and any line
// break, and keep the old value. Rows edited in place are checked only by Save, which names the
// key (NAME5 for row index 4) and leaves the file untouched.
TEST(CInitData, TextsThatCannotBeStoredAreRefused) {
    ScratchDir dir;
    const auto path = dir.Write("s.ini", kMinimal);
    CInitData settings = MakeSettings();
    ASSERT_TRUE(settings.Load(path, ServoCatalogue{}).Ok());

    EXPECT_EQ(settings.SetDataPath("/" + std::string(2047, 'd')), InitStatus::TextTooLong);
    EXPECT_EQ(settings.SetDataPath("/a\nb"), InitStatus::BadText);
    EXPECT_EQ(settings.DataPath(), "/home/u/robots");
    EXPECT_EQ(settings.SetFile3D(std::string(1024, 'f')), InitStatus::TextTooLong);
    EXPECT_EQ(settings.SetFile3D("a\r\nSpin=9"), InitStatus::BadText);
    EXPECT_EQ(settings.File3D(), "");
    EXPECT_EQ(settings.SetFile3D(std::string(1023, 'f')), InitStatus::Ok);

    // A template row edited in place is checked when saving; nothing is written then.
    settings.TemplateRow(4)->Part = "Arm\n[FRAME]";
    InitResult result = settings.Save(path);
    EXPECT_EQ(result.status, InitStatus::BadText);
    EXPECT_EQ(result.key, "NAME5");
    settings.TemplateRow(4)->Part = std::string(256, 'n');
    EXPECT_EQ(settings.Save(path).status, InitStatus::TextTooLong);
    EXPECT_EQ(ReadBytes(path), kMinimal);
}

// Save reports WriteFailed when the target folder does not exist. It refuses to update an existing
// file that is not text, leaving its bytes as they were.
TEST(CInitData, SaveReportsFilesItCannotUpdate) {
    ScratchDir dir;
    const auto path = dir.Write("s.ini", kMinimal);
    CInitData settings = MakeSettings();
    ASSERT_TRUE(settings.Load(path, ServoCatalogue{}).Ok());

    EXPECT_EQ(settings.Save(dir.Path() / "no" / "s.ini").status, InitStatus::WriteFailed);
    const std::string binary = kMinimal + std::string("\0\0", 2);
    const auto damaged = dir.Write("damaged.ini", binary);
    EXPECT_EQ(settings.Save(damaged).status, InitStatus::FileNotText);
    EXPECT_EQ(ReadBytes(damaged), binary);
}

// TYPEn holds a catalogue code. JoinServoTypes copies from the matching entry, so with values 11
// to 19 the row gets Time 11, Punch 14, RevSlo 15, Slo 16 and Torq 17. Rows whose code (42) is
// unknown keep their zeros.
TEST(CInitData, TypeValuesCanBeJoinedAfterALaterCatalogueLoad) {
    ScratchDir dir;
    const auto path = dir.Write("s.ini", Apply(kMinimal, {{"SERVO", "TYPE1", "3"},
                                                          {"SERVO", "TYPE2", "42"},
                                                          {"SERVO", "TYPE3", "3"}}));
    CInitData settings = MakeSettings();
    ASSERT_TRUE(settings.Load(path, ServoCatalogue{}).Ok());
    EXPECT_EQ(settings.TemplateRow(0)->Torq, 0);

    ServoCatalogue catalogue;
    ServoTypeEntry entry;
    entry.code = 3;
    entry.record.values = {11, 12, 13, 14, 15, 16, 17, 18, 19};
    catalogue.Append(entry);
    settings.JoinServoTypes(catalogue);
    for (int n : {0, 2}) {
        const CServoParamData& row = *settings.TemplateRow(n);
        EXPECT_EQ(row.Time, 11);
        EXPECT_EQ(row.Punch, 14);
        EXPECT_EQ(row.RevSlo, 15);
        EXPECT_EQ(row.Slo, 16);
        EXPECT_EQ(row.Torq, 17);
    }
    EXPECT_EQ(settings.TemplateRow(1)->Torq, 0);  // code 42 is unknown

    // Load joins too.
    ASSERT_TRUE(settings.Load(path, catalogue).Ok());
    EXPECT_EQ(settings.TemplateRow(2)->Torq, 17);
}

// Loading twice leaves three option definitions, not six, and Release empties them.
TEST(CInitData, ReloadingReplacesTheOptionDefinitions) {
    ScratchDir dir;
    const auto path = dir.Write("s.ini", kMinimal);
    CInitData settings = MakeSettings();
    ASSERT_TRUE(settings.Load(path, ServoCatalogue{}).Ok());
    ASSERT_TRUE(settings.Load(path, ServoCatalogue{}).Ok());
    EXPECT_EQ(settings.OptionDefCount(), 3);
    EXPECT_EQ(settings.OptionDefByKind(tagOPTIONDEF::kBuzzer)->name, "Buzzer");
    settings.Release();
    EXPECT_EQ(settings.OptionDefCount(), 0);
}

// Spin is the leading decimal number. Trailing text is ignored, text without a number gives 0,
// exponents are read, and an out-of-range one such as 1e999 gives 0.
TEST(CInitData, SpinStepIsTheLeadingDecimalNumber) {
    struct Case {
        const char* text;
        float expected;
    };
    const Case cases[] = {
        {"1.5", 1.5f}, {"0.1", 0.1f},   {"2abc", 2.0f}, {"abc", 0.0f},
        {"+3", 3.0f},  {"-0.5", -0.5f}, {"1e1", 10.0f}, {"1e999", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ScratchDir dir;
        const auto path = dir.Write("s.ini", Apply(kMinimal, {{"CONTROL", "Spin", c.text}}));
        CInitData settings = MakeSettings();
        ASSERT_TRUE(settings.Load(path, ServoCatalogue{}).Ok());
        EXPECT_FLOAT_EQ(settings.SpinStep(), c.expected);
    }
}

// Every program finds the settings file under the name the program folder ships it with.
TEST(SettingsFilePathTest, NamesTheShippedSettingsFileOfTheProgramFolder) {
    // The program folder is reset right after the path is read, so the setting does not carry into
    // later tests.
    const std::filesystem::path data = std::filesystem::path(ZQX_SOURCE_DIR) / "data";
    SetProgramFolder(data);
    const std::filesystem::path path = SettingsFilePath();
    SetProgramFolder({});
    EXPECT_EQ(path.parent_path(), data);
    EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
}

}  // namespace
}  // namespace zqx
