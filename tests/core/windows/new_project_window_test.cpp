/*
 * Tests the new-project and project-setting window logic kept in NewProjectWindowValues. The
 * values hold working servo rows, of which servoCount (1..48) are listed. Angle fields are limited
 * by the servo type catalogue, and row registration validates one field at a time. Make and Close
 * hand the rows to the CInitData template and, in project-setting mode, renew the open
 * CProjectData's id. The format part builds an image of the listed rows with FormatImageOf,
 * prepares it with PrepareFormat, and lets HandOverFormat write the read servo values and new id
 * into the project only when the format completed.
 */
#include "core/windows/new_project_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zqx {
namespace {

namespace col = new_project_column;

// A catalogue with type 3 ("Small", -150..+150 degrees) and type 7 ("Wide", -170..+170), and a
// type 9 whose type file could not be read (all values zero).
ServoCatalogue Catalogue() {
    ServoCatalogue catalogue;
    ServoTypeEntry small;
    small.name = "Small";
    small.code = 3;
    small.record.values = {11, 12, 13, 14, 15, 16, 17, 150, -150};
    catalogue.Append(small);
    ServoTypeEntry wide;
    wide.name = "Wide";
    wide.code = 7;
    // Wide's first seven values become Time, RevMarg, Margine, Punch, RevSlo, Slo and Torq of a
    // registered row, in that order. The last two are its maximum and minimum angles.
    wide.record.values = {21, 22, 23, 24, 25, 26, 27, 170, -170};
    catalogue.Append(wide);
    ServoTypeEntry broken;
    broken.name = "Broken";
    broken.code = 9;
    catalogue.Append(broken);
    return catalogue;
}

// Every working row gets id i + 1, a tag such as "S002" for row 1 (from "1002" minus its first
// digit), part "PartN", type 3, limits ±90 and init 0. The given ids then replace the first ones,
// and as many rows as ids are listed.
NewProjectWindowValues Values(std::vector<int> ids) {
    NewProjectWindowValues values;
    for (std::size_t i = 0; i < values.rows.size(); ++i) {
        CServoParamData& r = values.rows[i];
        r.Id = static_cast<int>(i) + 1;
        r.Name = "S" + std::to_string(1001 + i).substr(1);
        r.Part = "Part" + std::to_string(i + 1);
        r.Type = 3;
        r.RLimit.Set(90.0);
        r.LRimit.Set(-90.0);
        r.InitAngle.Set(0.0);
    }
    for (std::size_t i = 0; i < ids.size(); ++i) {
        values.rows[i].Id = ids[i];
    }
    values.servoCount = static_cast<int>(ids.size());
    values.dataPath = "/data";
    values.projectName = "robot";
    return values;
}

TEST(NewProjectWindowTest, AngleFieldLeave) {
    const ServoCatalogue catalogue = Catalogue();
    struct Case {
        std::string typed;
        int type;
        std::string shown;
    };
    // A value that drops to zero at one decimal loses its sign, while "-0.1" keeps it. Values past
    // the type's limits are held at them, an unknown type limits nothing, and unreadable text
    // shows zero.
    const std::vector<Case> cases{
        {"-0.05", 3, "+000.0"}, {"-0.1", 3, "-000.1"},  {"0", 3, "+000.0"},
        {"12.34", 3, "+012.3"}, {"200", 3, "+150.0"},   {"-200", 7, "-170.0"},
        {"abc", 3, "+000.0"},   {"-500", 42, "-500.0"},  // unknown type: no limits
        {"30", 9, "+000.0"},                             // a zeroed type record allows only 0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LeaveAngleField(c.typed, c.type, catalogue), c.shown) << c.typed;
    }
    // Stepping moves by whole degrees and stops at the type's limit: 149.5 up gives 150.0, and -10
    // down gives -11.0.
    EXPECT_EQ(StepAngleField("+149.5", 1, 3, catalogue), "+150.0");
    EXPECT_EQ(StepAngleField("-010.0", -1, 3, catalogue), "-011.0");
}

TEST(NewProjectWindowTest, GrowingCancelledKeepsTheRowsAndTheCount) {
    NewProjectWindowValues values = Values({1, 2, 5});
    const NewProjectWindowValues before = values;
    // Growing from three to five listed rows needs an id choice. Cancelling it leaves the ids, the
    // count and everything else as before.
    EXPECT_TRUE(ServoCountNeedsIdChoice(values, 5));
    EXPECT_EQ(ChangeServoCount(values, 5, ServoIdChoice::Cancelled), ServoCountResult::Cancelled);
    EXPECT_EQ(values, before);
}

TEST(NewProjectWindowTest, GrowingAndShrinkingTheServoCount) {
    const ServoCatalogue catalogue = Catalogue();
    NewProjectWindowValues values = Values({1, 2, 5});
    values.selectedRow = 2;
    // FindUnused gives the two new rows ids not yet listed; with 1, 2 and 5 in use, they get 3 and
    // 4.
    ASSERT_EQ(ChangeServoCount(values, 5, ServoIdChoice::FindUnused), ServoCountResult::Changed);
    EXPECT_EQ(values.servoCount, 5);
    EXPECT_EQ(values.rows[3].Id, 3);
    EXPECT_EQ(values.rows[4].Id, 4);
    EXPECT_TRUE(values.settingsChanged);
    EXPECT_TRUE(values.idChanged);
    EXPECT_EQ(NewProjectListRows(values, catalogue, nullptr).size(), 5u);

    // Shrinking needs no id choice and clears the selection. Rows past the count keep their values
    // for a later grow.
    EXPECT_FALSE(ServoCountNeedsIdChoice(values, 2));
    EXPECT_EQ(ChangeServoCount(values, 2, ServoIdChoice::Cancelled), ServoCountResult::Changed);
    EXPECT_EQ(values.servoCount, 2);
    EXPECT_EQ(values.selectedRow, -1);
    EXPECT_EQ(values.rows[4].Id, 4);  // kept among the working rows

    // The same count is Unchanged. Counts 49 and 0 fall outside 1..48 and leave the count at 2.
    EXPECT_EQ(ChangeServoCount(values, 2, ServoIdChoice::Initialize), ServoCountResult::Unchanged);
    EXPECT_EQ(ChangeServoCount(values, 49, ServoIdChoice::Initialize),
              ServoCountResult::OutOfRange);
    EXPECT_EQ(ChangeServoCount(values, 0, ServoIdChoice::Initialize), ServoCountResult::OutOfRange);
    EXPECT_EQ(values.servoCount, 2);
}

TEST(NewProjectWindowTest, BaudRateChangesEveryRow) {
    NewProjectWindowValues values = Values({1});
    // The rate reaches the unlisted row 59 too, and counts as a settings change.
    ChangeBaudRate(values, 57600);
    EXPECT_EQ(values.baudRate, 57600);
    EXPECT_EQ(values.rows[59].Comspeed, 57600);
    EXPECT_TRUE(values.settingsChanged);
}

TEST(NewProjectWindowTest, ListRowTexts) {
    const ServoCatalogue catalogue = Catalogue();
    NewProjectWindowValues values = Values({4, 6});
    values.rows[1].Type = 42;
    values.rows[1].Rotate = 1;
    values.rows[1].UseServo = 0;
    CServoTable project;
    CServoParamData same;
    same.Id = 4;
    same.Punch = 321;
    project.Append(same);

    // Row 0 shows its number padded to two, part, id padded to three, "P" for Rotate 0, the three
    // angles, the type name, and "o" for a used servo. Its punch 321 comes from the project row
    // with the same id, 4. Row 1's id 6 has no project row, so its punch shows "---", as it does
    // with no project at all.
    const std::vector<NewProjectRowTexts> rows = NewProjectListRows(values, catalogue, &project);
    const NewProjectRowTexts first{" 1",     "Part1",  "  4",   "P",   "+090.0",
                                   "-090.0", "+000.0", "Small", "321", "o"};
    EXPECT_EQ(rows[0], first);
    EXPECT_EQ(rows[1][col::kServoType], "UNKNOWN");
    EXPECT_EQ(rows[1][col::kPunch], "---");
    // Rotate 1 shows "N" and Rotate 2 shows "-".
    EXPECT_EQ(rows[1][col::kDirection], "N");
    EXPECT_EQ(rows[1][col::kUseServo], "x");
    values.rows[1].Rotate = 2;
    EXPECT_EQ(NewProjectRowText(values.rows[1], 1, catalogue, nullptr)[col::kDirection], "-");
    EXPECT_EQ(NewProjectRowText(values.rows[0], 0, catalogue, nullptr)[col::kPunch], "---");
}

TEST(NewProjectWindowTest, IdFieldMustBe1To254AndUnique) {
    const NewProjectWindowValues values = Values({1, 2, 5});
    // An id is accepted in 1..254 unless another listed row uses it. "2" belongs to row 1, while 4
    // is free because only three rows are listed.
    EXPECT_EQ(CheckServoIdField(values, 0, "1"), 1);  // its own id
    EXPECT_EQ(CheckServoIdField(values, 0, "254"), 254);
    EXPECT_EQ(CheckServoIdField(values, 0, "2"), std::nullopt);
    EXPECT_EQ(CheckServoIdField(values, 0, "0"), std::nullopt);
    EXPECT_EQ(CheckServoIdField(values, 0, "255"), std::nullopt);
    EXPECT_EQ(CheckServoIdField(values, 0, "x"), std::nullopt);
    EXPECT_EQ(CheckServoIdField(values, 0, "4"), 4);  // row 3's id 4 is not listed
}

TEST(NewProjectWindowTest, RegisterRefusesAndKeepsTheRowUnchanged) {
    const ServoCatalogue catalogue = Catalogue();
    NewProjectWindowValues values = Values({1, 2, 5});
    values.selectedRow = 1;
    const NewProjectWindowValues before = values;

    struct Case {
        ServoRowFields fields;
        RegisterStatus status;
        std::string text;
    };
    const ServoRowFields good{3, "Knee", "7", "+100.0", "-100.0", "+010.0", true, true};
    auto with = [&](auto change) {
        ServoRowFields f = good;
        change(f);
        return f;
    };
    // Each case breaks one field of an otherwise valid set. The status names the field, its text
    // is the shown error, and the rows stay as they were. An unknown type fails on the maximum
    // angle, and a minimum above the maximum has its own status.
    const std::vector<Case> cases{
        {with([](ServoRowFields& f) { f.maxAngle = "151"; }), RegisterStatus::MaxAngle,
         "ERROR:MAX"},
        {with([](ServoRowFields& f) { f.type = 42; }), RegisterStatus::MaxAngle, "ERROR:MAX"},
        {with([](ServoRowFields& f) { f.minAngle = "-150.1"; }), RegisterStatus::MinAngle,
         "ERROR:MIN"},
        {with([](ServoRowFields& f) {
             f.minAngle = "+050.0";
             f.maxAngle = "-050.0";
         }),
         RegisterStatus::MinAboveMax, "ERROR:MIN or MAX"},
        {with([](ServoRowFields& f) { f.initAngle = "160"; }), RegisterStatus::InitAngle,
         "ERROR:Init Angle"},
        {with([](ServoRowFields& f) { f.id = "5"; }), RegisterStatus::Id, "ERROR:ID"},
        {with([](ServoRowFields& f) { f.name = ""; }), RegisterStatus::Name, "ERROR:Name"},
        {with([](ServoRowFields& f) { f.name = "Left,Knee"; }), RegisterStatus::Name, "ERROR:Name"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RegisterRow(values, c.fields, catalogue), c.status) << c.text;
        EXPECT_EQ(RegisterStatusText(c.status), c.text);
        EXPECT_EQ(values, before) << c.text;
    }
    // The selected row must be listed; with rows 0..2 listed, row 3 gives NoRow.
    values.selectedRow = 3;  // not listed
    EXPECT_EQ(RegisterRow(values, good, catalogue), RegisterStatus::NoRow);
}

TEST(NewProjectWindowTest, RegisterStoresTheFieldsAndTheTypeValues) {
    const ServoCatalogue catalogue = Catalogue();
    NewProjectWindowValues values = Values({1, 2, 5});
    values.selectedRow = 1;
    // The second field is the part, while the row's Name tag stays. The two flags become Rotate 1
    // and UseServo 0.
    const ServoRowFields fields{7, "Knee", "9", "+160.0", "-20", "-0.04", true, false};
    ASSERT_EQ(RegisterRow(values, fields, catalogue), RegisterStatus::Ok);
    const CServoParamData& r = values.rows[1];
    EXPECT_EQ(r.Part, "Knee");
    EXPECT_EQ(r.Id, 9);
    EXPECT_EQ(r.RLimit.Text(), "+160.0");
    // "-20" is stored as "-020.0", and "-0.04" as "+000.0".
    EXPECT_EQ(r.LRimit.Text(), "-020.0");
    EXPECT_EQ(r.InitAngle.Text(), "+000.0");
    EXPECT_EQ(r.Rotate, 1);
    EXPECT_EQ(r.Type, 7);
    // Time to Torq come from type 7's record, 21 to 27.
    EXPECT_EQ(r.Time, 21);
    EXPECT_EQ(r.RevMarg, 22);
    EXPECT_EQ(r.Margine, 23);
    EXPECT_EQ(r.Punch, 24);
    EXPECT_EQ(r.RevSlo, 25);
    EXPECT_EQ(r.Slo, 26);
    EXPECT_EQ(r.Torq, 27);
    EXPECT_EQ(r.UseServo, 0);
    EXPECT_EQ(r.Name, "S002");  // the tag stays
    EXPECT_TRUE(values.settingsChanged);
    EXPECT_TRUE(values.idChanged);
    // FieldsOfRow reads the row back with normalised angle texts.
    EXPECT_EQ(FieldsOfRow(r),
              (ServoRowFields{7, "Knee", "9", "+160.0", "-020.0", "+000.0", true, false}));
}

TEST(NewProjectWindowTest, MakeRefusesAMissingPathOrNameAndForbiddenCharacters) {
    CInitData settings;
    NewProjectWindowValues values = Values({1});
    values.dataPath.clear();
    // The checks run in order: data path, then project name, then characters.
    EXPECT_EQ(Make(values, settings, nullptr).status, MakeStatus::DataPathNotSet);
    values.dataPath = "/data";
    values.projectName.clear();
    EXPECT_EQ(Make(values, settings, nullptr).status, MakeStatus::ProjectNameNotSet);
    // Each of these characters anywhere in the name is refused.
    for (char c : std::string("/\\:*?\"<>|#{}%&~")) {
        values.projectName = std::string("my") + c + "robot";
        EXPECT_EQ(Make(values, settings, nullptr).status, MakeStatus::ForbiddenCharacter) << c;
        // Pins the numeric value of this status.
        EXPECT_EQ(static_cast<int>(MakeStatus::ForbiddenCharacter), 64);
    }
    // Nothing was handed over.
    EXPECT_EQ(settings.TemplateRows()[0].Part, "");
}

TEST(NewProjectWindowTest, MakeInNewProjectModeClosesAndLeavesTheOpenProjectAlone) {
    CInitData settings;
    CProjectData open([] { return 555u; });
    open.ProjectId = 42;
    NewProjectWindowValues values = Values({1, 2});
    values.settingsChanged = true;
    // In new-project mode Make copies the rows into the settings template and leaves the open
    // project's id at 42; the last flag says no id was renewed.
    const MakeResult r = Make(values, settings, &open);
    EXPECT_EQ(r, (MakeResult{MakeStatus::Ok, true, false}));
    EXPECT_EQ(open.ProjectId, 42);
    EXPECT_EQ(settings.TemplateRows()[1].Part, "Part2");
}

TEST(NewProjectWindowTest, MakeInProjectSettingModeRenewsTheIdAndClosesWithANotice) {
    CInitData settings;
    CProjectData open([] { return 555u; });
    open.ProjectId = 42;
    NewProjectWindowValues values = Values({1, 2});
    values.mode = NewProjectMode::ProjectSetting;

    // Before any change, Close in project-setting mode cancels with no codes.
    EXPECT_EQ(Close(values), (CloseDecision{CloseAction::CloseCancelled, {}}));
    values.settingsChanged = true;
    const MakeResult r = Make(values, settings, &open);
    EXPECT_EQ(r, (MakeResult{MakeStatus::Ok, false, true}));
    // The new id 555 comes from the generator given to CProjectData. Make sets idChanged and
    // clears settingsChanged, so Close then succeeds with one code.
    EXPECT_EQ(open.ProjectId, 555);
    EXPECT_TRUE(values.idChanged);
    EXPECT_FALSE(values.settingsChanged);
    EXPECT_EQ(Close(values), (CloseDecision{CloseAction::CloseWithSuccess, {88}}));

    // A fixed id is never redrawn.
    CProjectData fixed([] { return 777u; });
    // With FixedId set, Make keeps id 42 and Close still succeeds.
    fixed.FixedId = 1;
    fixed.ProjectId = 42;
    NewProjectWindowValues again = Values({1});
    again.mode = NewProjectMode::ProjectSetting;
    again.settingsChanged = true;
    EXPECT_FALSE(Make(again, settings, &fixed).projectIdRenewed);
    EXPECT_EQ(fixed.ProjectId, 42);
    EXPECT_EQ(Close(again).action, CloseAction::CloseWithSuccess);
}

TEST(NewProjectWindowTest, CloseAsksBeforeDiscardingAnIdChange) {
    NewProjectWindowValues values = Values({1});
    values.idChanged = true;
    // An unsaved id change makes Close ask before discarding, with two codes.
    EXPECT_EQ(Close(values), (CloseDecision{CloseAction::AskToDiscard, {88, 89}}));
}

TEST(NewProjectWindowTest, OpeningInBothModes) {
    CInitData settings;
    settings.TemplateRows()[0].UseServo = 0;
    settings.TemplateRows()[0].Part = "Head";
    const NewProjectWindowValues fresh = OpenNewProjectWindow(settings);
    EXPECT_EQ(fresh.mode, NewProjectMode::NewProject);
    // The template's UseServo 0 opens as 1, while its part "Head" is kept.
    EXPECT_EQ(fresh.rows[0].UseServo, 1);
    EXPECT_EQ(fresh.rows[0].Part, "Head");
    EXPECT_EQ(fresh.servoCount, 1);  // the settings' servo count limited to 1..48
    EXPECT_EQ(fresh.baudRate, 115200);

    CProjectData project;
    project.SetProjectFolder("/data/robot");
    project.ServoSpeed = 57600;
    CServoTable& table = project.EnsureServoTable();
    for (int i = 0; i < 3; ++i) {
        CServoParamData r;
        r.Id = 10 + i;
        r.UseServo = 0;
        table.Append(r);
    }
    // Project-setting mode lists the project's rows as stored and fills the rest from the
    // template. It takes the project's speed and splits the folder into data path and project
    // name.
    const NewProjectWindowValues setting = OpenProjectSettingWindow(project, settings);
    EXPECT_EQ(setting.mode, NewProjectMode::ProjectSetting);
    EXPECT_EQ(setting.servoCount, 3);
    EXPECT_EQ(setting.rows[2].Id, 12);
    EXPECT_EQ(setting.rows[2].UseServo, 0);
    EXPECT_EQ(setting.rows[3], settings.TemplateRows()[3]);
    EXPECT_EQ(setting.baudRate, 57600);
    EXPECT_EQ(setting.dataPath, "/data");
    EXPECT_EQ(setting.projectName, "robot");
}

// ---- formatting from the window ----

// The open project: servos 1, 2, 3 with punch 6, maximum torque 80, acceleration time 10 and
// slopes 30/31, id 42; renewing draws 555.
struct FormatFixture {
    // The project draws 555 when renewed, and Prepare hands FormatImageOf a generator drawing 777,
    // so a test can tell which one drew an id.
    CProjectData project{[] { return 555u; }};
    NewProjectWindowValues values;

    FormatFixture() {
        project.ProjectId = 42;
        CServoTable& table = project.EnsureServoTable();
        for (int id = 1; id <= 3; ++id) {
            CServoParamData row;
            row.Id = id;
            row.Punch = 6;
            row.Torq = 80;
            row.Time = 10;
            row.Slo = 30;
            row.RevSlo = 31;
            table.Append(row);
        }
        table.Count = 3;
        // The window starts with the project's three rows, so nothing differs until a test edits
        // them.
        values = Values({1, 2, 3});
        values.mode = NewProjectMode::ProjectSetting;
        for (int i = 0; i < 3; ++i) {
            values.rows[static_cast<std::size_t>(i)] = table.Rows()[static_cast<std::size_t>(i)];
        }
    }

    // Prepares the format of the listed rows as the window does.
    FormatPreparation Prepare() {
        CProjectData image = FormatImageOf(values, project, [] { return 777u; });
        RecordingReporter reporter;
        // PrepareFormat receives the image, whether settings changed and the speed 115200. The
        // tests show an id is renewed only when settings changed and no FixedId is set.
        return PrepareFormat(image, values.settingsChanged, 115200, reporter);
    }
};

// What the servos of a format report: servo k has punch 10 + k and so on.
std::vector<ServoRowValues> ReadValues(int count) {
    std::vector<ServoRowValues> values;
    for (int k = 0; k < count; ++k) {
        // Servo k reports punch 10 + k, 100 - k, 20 + k, 32 and 33. Each servo's values thus
        // differ from the others and from the fixture's 6/80/10/30/31.
        values.push_back({ServoValuesSource::Board, 10 + k, 100 - k, 20 + k, 32, 33});
    }
    return values;
}

// A completed format: status Ok, values for every servo, the header written and the board
// answered.
FormatResult Completed(int servos) {
    FormatResult result;
    result.status = FormatStatus::Ok;
    result.servoValues = ReadValues(servos);
    result.headerWritten = true;
    result.boardAnswered = true;
    return result;
}

TEST(NewProjectWindowFormatTest, TheImageIsTheListedRowsWithTheProjectsIdentity) {
    FormatFixture f;
    f.project.FixedId = 9;
    f.values.servoCount = 2;
    f.values.rows[1].Part = "Knee";
    // The image keeps the project's ProjectId 42 and FixedId 9 and holds only the two listed rows,
    // with the window's edits.
    const CProjectData image = FormatImageOf(f.values, f.project);
    EXPECT_EQ(image.ProjectId, 42);
    EXPECT_EQ(image.FixedId, 9);
    ASSERT_NE(image.ServoTable(), nullptr);
    EXPECT_EQ(image.ServoTable()->Size(), 2u);
    EXPECT_EQ(image.ServoTable()->Count, 2);
    EXPECT_EQ(image.ServoTable()->Rows()[1].Part, "Knee");
    // Preparing draws a new id for the image only: the project keeps its id until the format
    // completed.
    f.project.FixedId = 0;
    f.values.settingsChanged = true;
    const FormatPreparation prep = f.Prepare();
    // The 777 comes from the generator Prepare passes to FormatImageOf, not from the project's own
    // 555.
    EXPECT_TRUE(prep.projectIdRenewed);
    EXPECT_EQ(prep.plan.projectId, 777);
    EXPECT_EQ(f.project.ProjectId, 42);
}

// The values read and the new id reach the project together when the format completed, before
// and whatever the window's closing: Close then needs no Make to keep them.
TEST(NewProjectWindowFormatTest, ACompletedFormatHandsTheValuesAndTheIdToTheProject) {
    FormatFixture f;
    f.values.settingsChanged = true;
    const FormatPreparation prep = f.Prepare();
    const FormatHandOver handOver = HandOverFormat(f.values, prep, Completed(3), f.project);
    // All three flags are true. The project takes the image's id 777, and each project row keeps
    // the window row's other values while taking the read punch, torque, time and slopes.
    EXPECT_EQ(handOver, (FormatHandOver{true, true, true}));
    EXPECT_EQ(f.project.ProjectId, 777);
    const std::vector<ServoRowValues> read = ReadValues(3);
    for (std::size_t k = 0; k < 3; ++k) {
        const CServoParamData& row = f.project.ServoTable()->Rows()[k];
        EXPECT_EQ(ServoValuesKept(row), ServoValuesKept(f.values.rows[k])) << k;
        EXPECT_EQ(row.Punch, read[k].Punch) << k;
        EXPECT_EQ(row.Torq, read[k].Torq) << k;
        EXPECT_EQ(row.Time, read[k].Time) << k;
        EXPECT_EQ(row.Slo, read[k].Slo) << k;
        EXPECT_EQ(row.RevSlo, read[k].RevSlo) << k;
    }
    // The window records the board as formatted, settings as matching the board, and the id as
    // changed.
    EXPECT_TRUE(f.values.boardFormatted);
    EXPECT_FALSE(f.values.settingsChanged);
    EXPECT_TRUE(f.values.idChanged);
    // Closed without Make: the project keeps what the board got.
    EXPECT_EQ(Close(f.values).action, CloseAction::AskToDiscard);
    EXPECT_EQ(f.project.ProjectId, 777);
}

TEST(NewProjectWindowFormatTest, TheProjectRowsTakeTheValuesOfTheirServoIds) {
    FormatFixture f;
    // The window lists servo 3 first and servo 9 (not in the project) instead of servo 2.
    f.values.rows[0].Id = 3;
    // Read values go to the project row with the same servo id, not the same position. The
    // window's id 9 matches no project row, so its values are dropped.
    f.values.rows[1].Id = 9;
    f.values.rows[2].Id = 1;
    const FormatPreparation prep = f.Prepare();
    // Settings are unchanged, so no new id is drawn and idChanged stays false.
    EXPECT_FALSE(prep.projectIdRenewed);
    const FormatHandOver handOver = HandOverFormat(f.values, prep, Completed(3), f.project);
    EXPECT_EQ(handOver, (FormatHandOver{true, true, true}));
    EXPECT_EQ(f.project.ProjectId, 42);
    const std::vector<CServoParamData>& rows = f.project.ServoTable()->Rows();
    EXPECT_EQ(rows[0].Punch, 12);  // servo 1: the window's third row
    EXPECT_EQ(rows[1].Punch, 6);   // servo 2: not formatted, unchanged
    EXPECT_EQ(rows[1].Torq, 80);
    EXPECT_EQ(rows[2].Punch, 10);  // servo 3: the window's first row
    EXPECT_FALSE(f.values.idChanged);
    // Formatting again with the same values changes nothing more.
    EXPECT_FALSE(HandOverFormat(f.values, prep, Completed(3), f.project).projectChanged);
}

TEST(NewProjectWindowFormatTest, AFormatThatDidNotCompleteLeavesTheProject) {
    struct Case {
        const char* name;
        FormatStatus status;
        int servosRead;
        bool headerWritten;
    };
    const std::vector<Case> cases{
        {"servo 2 did not answer", FormatStatus::ServoUnconnected, 1, false},
        {"the image was not acknowledged", FormatStatus::WriteFailed, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormatFixture f;
        f.values.settingsChanged = true;
        const FormatPreparation prep = f.Prepare();
        FormatResult result;
        result.status = c.status;
        result.servoValues = ReadValues(c.servosRead);
        result.headerWritten = c.headerWritten;
        const FormatHandOver handOver = HandOverFormat(f.values, prep, result, f.project);
        // The first flag follows headerWritten, and the other two stay false because the format
        // did not complete.
        EXPECT_EQ(handOver, (FormatHandOver{c.headerWritten, false, false}));
        EXPECT_EQ(f.project.ProjectId, 42);
        for (const CServoParamData& row : f.project.ServoTable()->Rows()) {
            EXPECT_EQ(row.Punch, 6);
            EXPECT_EQ(row.Torq, 80);
        }
        // The window's rows show what was read; the next format draws the new id again.
        EXPECT_EQ(f.values.rows[0].Punch, 10);
        // Servo 2's read punch, 12, reaches the window only when three servos answered; otherwise
        // its row keeps the project's 6.
        EXPECT_EQ(f.values.rows[2].Punch, c.servosRead == 3 ? 12 : 6);
        EXPECT_TRUE(f.values.settingsChanged);
        EXPECT_FALSE(f.values.idChanged);
        EXPECT_EQ(f.values.boardFormatted, c.headerWritten);
    }
}

}  // namespace
}  // namespace zqx
