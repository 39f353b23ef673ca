/*
 * Tests the project file format. FormatProject turns a CProjectData and a ProgramState into text,
 * and ParseProject reads such text back. WriteProject and ReadProject add file access and set
 * FileName. A file is a version header line followed by bracketed sections of KEY=value lines with
 * comma-separated values. The reader accepts LF, CRLF and CR line ends and checks every key
 * against its section. A refused read reports its physical line and leaves no project data, and a
 * refused write keeps the old file and yields empty text. The round-trip and damage tests require
 * that any accepted text writes back to bytes that read the same again.
 */
#include "core/model/project_file.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/scratch_dir.h"

namespace zqx {
namespace {

namespace fs = std::filesystem;

// These are the two header versions used below; the reader reports them as 2201 and 2000.
constexpr std::string_view kHeader2201 = "MOTION_EDITOR_PROJECT_FILE,ZQX70,2.2.0.1";
constexpr std::string_view kHeader2000 = "MOTION_EDITOR_PROJECT_FILE,ZQX70,2.0.0.0";

// Every line gets an LF, the last one included, as in a written file.
std::string Join(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (std::string_view line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

// "v,v,...,v" with count values.
std::string Repeat(std::string_view value, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += (i == 0 ? "" : ",");
        text += value;
    }
    return text;
}

// ",f(0),f(1),...,f(47)": one value per servo position.
std::string Positions(const std::function<int(int)>& f) {
    std::string text;
    for (int i = 0; i < 48; ++i) {
        text += "," + std::to_string(f(i));
    }
    return text;
}

// A complete PARA line with 19 values; `values` replaces the given positions.
std::string ParaLine(std::initializer_list<std::pair<int, std::string_view>> values = {}) {
    // The defaults equal the PARA line FormatProject writes for the row in the first writing test.
    // Index 2 is the name, 3 the part, 5 the version, 7 to 9 the angles and 10 the torque, so
    // ParaLine({{2, "S0001"}}) changes only the servo name.
    std::vector<std::string> v{"0",      "1",      "S001",   "Head", "0",  "100.0", "115200",
                               "+135.0", "-135.0", "+000.0", "100",  "20", "2",     "2",
                               "32",     "32",     "0",      "1",    "1"};
    for (const auto& [pos, text] : values) {
        v[static_cast<std::size_t>(pos)] = std::string(text);
    }
    std::string line = "PARA=";
    for (std::size_t i = 0; i < v.size(); ++i) {
        line += (i == 0 ? "" : ",") + v[i];
    }
    return line;
}

struct Parsed {
    ProjectFileResult result;
    CProjectData project;
    ProgramState program;
};

// A fresh project and program for each call mean a test sees only what the text produced.
Parsed Parse(std::string_view text) {
    Parsed p;
    p.result = ParseProject(text, p.project, p.program);
    return p;
}

// A project with every section filled and every field distinct, so that a value read into the
// wrong field shows.
CProjectData RichProject() {
    CProjectData p;
    p.ComSpeed = 115200;
    p.ComPort = "/dev/ttyUSB0";
    p.ServoSpeed = 3;
    p.ProjectId = -123456789;
    p.FixedId = 77;
    p.CaptureSetting = 5;
    p.ServoTime = 30;

    p.Control.Value = 64;
    p.Control.Expo = 12;
    p.Control.Revision = 3;
    p.Control.Add(1, "Motion 02");
    p.Control.Add(0, "Scenario 01");
    p.Control.Add(2, "\xe6\xad\xa9\xe8\xa1\x8c");  // UTF-8 text, kept as bytes

    p.Events.Add(tagEVENTDATA::FromFields({0, 100, 200, 300, 400, 500, 600, 700, 3}));
    p.Events.Add(tagEVENTDATA::FromFields({4, 1, 2, 3, 4, 5, 1023, -1, 0}));

    p.TrimList.Add("trim0000.trm");
    p.ParameterList.Add("servo.prm");
    p.RevisionList.Add("rev 1");
    p.PoseList.Add("init0000.pos");
    p.PoseList.Add("stand=up.pos");
    p.MotionList.Add("walk.mtn");
    p.ScenarioList.Add("demo.sce");

    tagFILELISTDATA mt;
    mt.Id = 0;
    mt.Flag = 1;
    mt.Name = "walk.mtn";
    mt.Values = {1, 2, 3, 4, 0, 6, -1};
    p.MotionTransferList.Add(mt);
    mt.Id = 1;
    mt.Flag = 0;
    mt.Name = "----------------";
    mt.Values = {0, 0, 0, 255, 0, 255, -1};
    p.MotionTransferList.Add(mt);
    tagFILELISTDATA st;
    st.Id = 0;
    st.Flag = 1;
    st.Name = "demo.sce";
    st.Values = {0, 0, 0, 0, 7, 255, 2};
    p.ScenarioTransferList.Add(st);

    CServoTable& table = p.EnsureServoTable();
    table.Revision = 1000;
    // Count is set by hand, apart from the rows. The reader keeps the written COUNT even when no
    // rows follow it.
    table.Count = 2;
    CServoParamData a;
    a.Id = 1;
    a.Name = "S001";
    a.Part = "Right shoulder";
    a.Rotate = 1;
    a.Version.Set(100.0);
    a.Comspeed = 115200;
    a.RLimit.Set(135.0);
    a.LRimit.Set(-135.0);
    a.InitAngle.Set(-12.5);
    a.Torq = 100;
    a.Time = 21;
    a.Margine = 2;
    a.RevMarg = 3;
    a.Slo = 32;
    a.RevSlo = 33;
    a.Punch = 5;
    a.Type = 7;
    a.Loaded = 1;
    a.UseServo = 0;
    table.Append(a);
    CServoParamData b = a;
    b.Id = 2;
    b.Name = "S002";
    b.Part = "Left shoulder";
    // A version text that is not a number must still round-trip as its five characters.
    b.Version.Parse("#####");
    b.InitAngle.SetEmpty();
    b.UseServo = 1;
    table.Append(b);

    p.Groups.Revision = 4;
    for (int g = 0; g < 2; ++g) {
        tagGROUPDATA group;
        group.GroupValue = 10 + g;
        group.Name = "Group " + std::to_string(g);
        // Each group marks a different member slot as well as the last slot, 127, so a value read
        // one place off would show.
        group.Members[static_cast<std::size_t>(g)] = 1;
        group.Members[127] = g + 2;
        group.Present = 1;
        p.Groups.Add(group);
    }

    p.Analogs.Revision = 5;
    tagANALOGDATA analog;
    analog.Name = "Stick";
    for (int i = 0; i < 48; ++i) {
        const auto k = static_cast<std::size_t>(i);
        analog.Down[k] = i;
        analog.Up[k] = 100 + i;
        analog.Right[k] = -i;
        analog.Left[k] = 1000 + i;
    }
    p.Analogs.Add(analog);

    p.Jyros.Revision = 6;
    tagJYROGDATA jyro;
    jyro.Name = "Balance";
    jyro.LowFilter = 10;
    jyro.NoiseFilter = 20;
    jyro.CorrectionType = 1;
    jyro.Value = -7;
    for (int i = 0; i < 48; ++i) {
        const auto k = static_cast<std::size_t>(i);
        jyro.XPlus[k] = i + 1;
        jyro.XMinus[k] = -(i + 1);
        jyro.ZPlus[k] = 200 + i;
        jyro.ZMinus[k] = -200 - i;
    }
    p.Jyros.Add(jyro);
    return p;
}

// Both servo tables must exist. The ASSERTs stop the check before a null table would be
// dereferenced.
void ExpectSameProject(const CProjectData& a, const CProjectData& b) {
    EXPECT_EQ(a.ComSpeed, b.ComSpeed);
    EXPECT_EQ(a.ComPort, b.ComPort);
    EXPECT_EQ(a.ServoSpeed, b.ServoSpeed);
    EXPECT_EQ(a.ProjectId, b.ProjectId);
    EXPECT_EQ(a.FixedId, b.FixedId);
    EXPECT_EQ(a.CaptureSetting, b.CaptureSetting);
    EXPECT_EQ(a.ServoTime, b.ServoTime);
    EXPECT_EQ(a.Control, b.Control);
    EXPECT_EQ(a.Events, b.Events);
    EXPECT_EQ(a.TrimList, b.TrimList);
    EXPECT_EQ(a.ParameterList, b.ParameterList);
    EXPECT_EQ(a.RevisionList, b.RevisionList);
    EXPECT_EQ(a.PoseList, b.PoseList);
    EXPECT_EQ(a.MotionList, b.MotionList);
    EXPECT_EQ(a.ScenarioList, b.ScenarioList);
    EXPECT_EQ(a.MotionTransferList, b.MotionTransferList);
    EXPECT_EQ(a.ScenarioTransferList, b.ScenarioTransferList);
    EXPECT_EQ(a.Groups, b.Groups);
    EXPECT_EQ(a.Analogs, b.Analogs);
    EXPECT_EQ(a.Jyros, b.Jyros);
    ASSERT_NE(a.ServoTable(), nullptr);
    ASSERT_NE(b.ServoTable(), nullptr);
    EXPECT_EQ(*a.ServoTable(), *b.ServoTable());
}

// The project data a failed read leaves: every list and set empty, no servo table.
void ExpectNoProjectData(const CProjectData& p) {
    EXPECT_EQ(p.ServoTable(), nullptr);
    EXPECT_EQ(p.Control.Count(), 0);
    EXPECT_EQ(p.Events.Count(), 0);
    EXPECT_TRUE(p.TrimList.Empty());
    EXPECT_TRUE(p.PoseList.Empty());
    EXPECT_TRUE(p.MotionTransferList.Empty());
    EXPECT_EQ(p.Groups.Count(), 0);
    EXPECT_EQ(p.Analogs.Count(), 0);
    EXPECT_EQ(p.Jyros.Count(), 0);
}

// ---------------------------------------------------------------------------------------------
// Writing

TEST(ProjectFileTest, WritesTheSectionsInOrderWithTheirCommentLines) {
    CProjectData p;
    p.ComSpeed = 115200;
    p.ComPort = "COM3";
    p.ServoSpeed = 2;
    p.ProjectId = -5;
    p.CaptureSetting = 3;
    p.Control.Value = 64;
    p.Control.Expo = 10;
    p.Control.Revision = 7;
    p.Control.Add(0, "M01");
    p.Control.Add(1, "S02");
    p.Events.Add(tagEVENTDATA::FromFields({1, 2, 3, 4, 5, 6, 7, 8, 9}));
    p.PoseList.AddWithId(5, "init0000.pos");  // written with its position, not its id
    p.PoseList.AddWithId(2, "stand.pos");
    tagFILELISTDATA mt;
    mt.Id = 3;
    mt.Flag = 1;
    mt.Name = "walk.mtn";
    mt.Values = {1, 2, 3, 255, 0, 255, -1};
    p.MotionTransferList.Add(mt);
    CServoTable& table = p.EnsureServoTable();
    table.Revision = 1000;
    table.Count = 1;
    CServoParamData row;
    row.Id = 1;
    row.Name = "S001";
    row.Part = "Head";
    row.Version.Set(100.0);
    row.Comspeed = 115200;
    row.RLimit.Set(135.0);
    row.LRimit.Set(-135.0);
    row.InitAngle.Set(0.0);
    row.Torq = 100;
    row.Time = 20;
    row.Margine = 2;
    row.RevMarg = 2;
    row.Slo = 32;
    row.RevSlo = 32;
    row.Type = 1;
    table.Append(row);
    // ProgramState{1} is the controller type, written as CTRLTYPE=1 in [INIT].
    const ProgramState program{1};

    const ProjectFileText file = FormatProject(p, program);
    ASSERT_TRUE(file.result.Ok()) << file.result.reason;
    // Every section is written even when empty, each after a blank line and a // comment. PATH is
    // written empty, SERVOTIME comes out as the default 10, FIXEDID is left out while it is 0, and
    // [PARA] shows the count set by hand.
    EXPECT_EQ(file.text, Join({
                             "MOTION_EDITOR_PROJECT_FILE,ZQX70,2.2.0.1",
                             "",
                             "// INIT",
                             "[INIT]",
                             "COMSPEED=115200",
                             "COMPORT=COM3",
                             "PATH=",
                             "SVSPEED=2",
                             "PRJID=-5",
                             "CAP=3",
                             "SERVOTIME=10",
                             "CTRLTYPE=1",
                             "",
                             "// CONTROL",
                             "[CTRL]",
                             "COUNT=2",
                             "VALUE=64",
                             "EXPO=10",
                             "KEY=0,M01",
                             "KEY=1,S02",
                             "REVISION=7",
                             "",
                             "// EVENT",
                             "[EVNT]",
                             "EVENT=1,2,3,4,5,6,7,8,9",
                             "",
                             "// AUTOPLAY",
                             "[AUTO]",
                             "",
                             "// TRIMMING",
                             "[TRIM]",
                             "",
                             "// PARAM",
                             "[PARM]",
                             "",
                             "// REVISION",
                             "[REVI]",
                             "",
                             "// POSE",
                             "[POSE]",
                             "NAME=0,init0000.pos",
                             "NAME=1,stand.pos",
                             "",
                             "// MOTION",
                             "[MOTN]",
                             "",
                             "// SCENARIO",
                             "[SCEN]",
                             "",
                             "// MOTIONTRANS",
                             "[MTNT]",
                             "NAME=0,1,walk.mtn,1,2,3,255,0,255,-1",
                             "",
                             "// SCENARIOTRANS",
                             "[SCNT]",
                             "",
                             "// PARAMDATA",
                             "[PARA]",
                             "REVISION=1000",
                             "COUNT=1",
                             "PARA=0,1,S001,Head,0,100.0,115200,+135.0,-135.0,+000.0,100,20,2,2,32,"
                             "32,0,1,1",
                             "",
                             "// GROUPDATA",
                             "[GROP]",
                             "REVISION=0",
                             "COUNT=0",
                             "",
                             "// ANALOGDATA",
                             "[ANAL]",
                             "REVISION=0",
                             "COUNT=0",
                             "",
                             "// JYRODATA",
                             "[JYRO]",
                             "REVISION=0",
                             "COUNT=0",
                         }));
}

TEST(ProjectFileTest, WritesFixedIdOnlyWhenSet) {
    CProjectData p;
    p.FixedId = 0;
    EXPECT_EQ(FormatProject(p, {}).text.find("FIXEDID"), std::string::npos);
    p.FixedId = -3;
    // FIXEDID is written between PRJID and CAP only when it is nonzero; the value -3 shows that a
    // negative id counts as set.
    EXPECT_NE(FormatProject(p, {}).text.find("\nPRJID=0\nFIXEDID=-3\nCAP=0\n"), std::string::npos);
}

TEST(ProjectFileTest, WritesGroupAnalogAndGyroRecordsInTheFileOrder) {
    const CProjectData p = RichProject();
    const std::string text = FormatProject(p, {}).text;

    // Worked record: group 0 has value 10, its name, then 128 members with slot 0 = 1 and slot 127
    // = 2, giving 1, 126 zeros and 2. Group 1 has slot 1 = 1 and slot 127 = 3.
    std::string group0 = "GROUP=0,10,Group 0,1," + Repeat("0", 126) + ",2\n";
    std::string group1 = "GROUP=1,11,Group 1,0,1," + Repeat("0", 125) + ",3\n";
    EXPECT_NE(text.find("[GROP]\nREVISION=4\nCOUNT=2\n" + group0 + group1 + "\n"),
              std::string::npos);

    // The analog record is the index and the name, then four blocks of 48 values in the order
    // Down, Up, Right, Left.
    const std::string analog = "ANALOG=0,Stick" + Positions([](int i) { return i; }) +
                               Positions([](int i) { return 100 + i; }) +
                               Positions([](int i) { return -i; }) +
                               Positions([](int i) { return 1000 + i; });
    EXPECT_NE(text.find("[ANAL]\nREVISION=5\nCOUNT=1\n" + analog + "\n\n"), std::string::npos);

    // Settings first, then X-axis (+), Z-axis (+), X-axis (-), Z-axis (-).
    const std::string jyro = "JYRO=0,Balance,10,20,1,-7" + Positions([](int i) { return i + 1; }) +
                             Positions([](int i) { return 200 + i; }) +
                             Positions([](int i) { return -(i + 1); }) +
                             Positions([](int i) { return -200 - i; });
    // The gyro section is the last one written, so the text must end with it and its final LF.
    EXPECT_TRUE(text.ends_with("[JYRO]\nREVISION=6\nCOUNT=1\n" + jyro + "\n"));
}

// ---------------------------------------------------------------------------------------------
// Round trip

TEST(ProjectFileTest, RichProjectReadsBackUnchangedAndWritesTheSameBytes) {
    test::ScratchDir dir;
    CProjectData saved = RichProject();
    const ProgramState program{2};
    const fs::path path = dir.Path() / "robot.prj";
    // A successful write sets FileName to the written file's name.
    ASSERT_TRUE(WriteProject(path, saved, program).Ok());
    EXPECT_EQ(saved.FileName, "robot.prj");
    const std::string first = test::ReadBytes(path);

    CProjectData read;
    // A folder is set beforehand so the read can be seen to clear it.
    read.SetProjectFolder(dir.Path());
    ProgramState readProgram;
    const ProjectFileResult r = ReadProject(path, read, readProgram);
    ASSERT_TRUE(r.Ok()) << r.reason << " at line " << r.line;
    EXPECT_EQ(r.version, 2201);
    EXPECT_EQ(read.FileName, "robot.prj");
    EXPECT_FALSE(read.HasProjectFolder());  // PATH= empties it; the caller sets it
    EXPECT_EQ(readProgram, program);
    ExpectSameProject(read, saved);

    const fs::path again = dir.Path() / "again.prj";
    ASSERT_TRUE(WriteProject(again, read, readProgram).Ok());
    // Writing what was read reproduces the first file's bytes exactly.
    EXPECT_EQ(test::ReadBytes(again), first);
}

TEST(ProjectFileTest, CrLfAndCrOnlyFilesReadLikeLfFiles) {
    const std::string lf = FormatProject(RichProject(), ProgramState{2}).text;
    std::string crlf;
    std::string cr;
    for (char c : lf) {
        // One copy turns each LF into CR LF and the other into a lone CR.
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        cr += c == '\n' ? '\r' : c;
    }
    const Parsed fromLf = Parse(lf);
    ASSERT_TRUE(fromLf.result.Ok());
    for (const std::string& text : {crlf, cr}) {
        const Parsed p = Parse(text);
        ASSERT_TRUE(p.result.Ok()) << p.result.reason;
        EXPECT_EQ(p.program, fromLf.program);
        ExpectSameProject(p.project, fromLf.project);
    }
}

// Any file the reader accepts is written so that it reads back and writes the same bytes; any
// file it refuses leaves no project data. Damaged copies of a rich file probe both.
TEST(ProjectFileTest, DamagedFilesNeverBreakTheReaderOrTheRoundTrip) {
    const std::string good = FormatProject(RichProject(), ProgramState{2}).text;
    // The bytes are aimed at the parser's separators: NUL, CR, LF, comma, '=', '[', '/', '-', a
    // digit, letters and 0xFF. The explicit length keeps the leading NUL.
    const std::string alphabet = std::string("\0\r\n,=[/-9aZ\xff", 12);
    // A fixed seed makes every round, and any failure, repeatable.
    std::mt19937 rng(20240611);
    int accepted = 0;
    for (int round = 0; round < 1500; ++round) {
        std::string text = good;
        // Each round makes one to four edits. Each edit replaces a byte, deletes 1 to 8 bytes, or
        // inserts a byte from the alphabet.
        const int changes = 1 + static_cast<int>(rng() % 4);
        for (int c = 0; c < changes; ++c) {
            const std::size_t pos = rng() % text.size();
            switch (rng() % 3) {
                case 0:
                    text[pos] = alphabet[rng() % alphabet.size()];
                    break;
                case 1:
                    text.erase(pos, 1 + rng() % 8);
                    break;
                default:
                    text.insert(pos, 1, alphabet[rng() % alphabet.size()]);
                    break;
            }
        }
        const Parsed p = Parse(text);
        if (!p.result.Ok()) {
            // Text can only be refused with BadHeader or FormatError, and a refusal must not leave
            // a servo table behind.
            EXPECT_TRUE(p.result.status == ProjectFileStatus::BadHeader ||
                        p.result.status == ProjectFileStatus::FormatError);
            EXPECT_EQ(p.project.ServoTable(), nullptr);
            continue;
        }
        ++accepted;
        // Accepted text need not match the original. What must hold is that format, parse and
        // format again give identical text.
        const ProjectFileText once = FormatProject(p.project, p.program);
        ASSERT_TRUE(once.result.Ok()) << once.result.reason << "\n" << text;
        const Parsed again = Parse(once.text);
        ASSERT_TRUE(again.result.Ok()) << again.result.reason;
        EXPECT_EQ(FormatProject(again.project, again.program).text, once.text);
    }
    // This guards against a run where every damaged copy is refused and the round trip is never
    // checked.
    EXPECT_GT(accepted, 0);
}

// ---------------------------------------------------------------------------------------------
// Reading older and unusual files

TEST(ProjectFileTest, ReadsAFileOfTheTwoZeroSeries) {
    CProjectData p;
    // The folder is set so the test shows that a PATH line with a value still leaves no folder.
    p.SetProjectFolder("/elsewhere");
    ProgramState program;
    const ProjectFileResult r =
        ReadProject(fs::path(ZQX_FIXTURES_DIR) / "model/project/old_2000.prj", p, program);
    ASSERT_TRUE(r.Ok()) << r.reason << " at line " << r.line;
    EXPECT_EQ(r.version, 2000);
    EXPECT_EQ(p.FileName, "old_2000.prj");

    EXPECT_EQ(p.ComSpeed, 115200);  // the key line before [INIT] is ignored
    EXPECT_EQ(p.ComPort, "COM1");
    EXPECT_FALSE(p.HasProjectFolder());  // PATH with a value reads as no folder
    EXPECT_EQ(p.FixedId, 0);
    EXPECT_EQ(p.ProjectId, 123456);
    EXPECT_EQ(p.ServoTime, 20);
    EXPECT_EQ(program.ControllerType, 2);
    ASSERT_NE(p.Control.TextOfKey(0), nullptr);
    EXPECT_EQ(*p.Control.TextOfKey(0), "Motion01");

    // Eight values per transfer line: values 6 and 7 keep their defaults, extra values ignored.
    ASSERT_EQ(p.MotionTransferList.Size(), 2);
    EXPECT_EQ(p.MotionTransferList.Get(0)->Values,
              (std::array<std::int32_t, 7>{10, 11, 12, 13, 14, 255, -1}));
    EXPECT_EQ(p.MotionTransferList.Get(1)->Name, "turn.mtn");
    EXPECT_EQ(p.MotionTransferList.Get(1)->Values,
              (std::array<std::int32_t, 7>{20, 21, 22, 23, 24, 255, -1}));

    // Rows without the UseServo column take part in transfer.
    const CServoTable* table = p.ServoTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Revision, 1000);
    EXPECT_EQ(table->Count, 2);
    ASSERT_EQ(table->Size(), 2u);
    // Loaded also reads as 1 for rows of a 2.0 file.
    for (const CServoParamData& row : table->Rows()) {
        EXPECT_EQ(row.UseServo, 1);
        EXPECT_EQ(row.Loaded, 1);
    }
    EXPECT_EQ(table->Rows()[0].Part, "Head");
    EXPECT_FLOAT_EQ(table->Rows()[0].RLimit.Value(), 135.0f);
    EXPECT_FALSE(table->Rows()[1].InitAngle.Valid());
    EXPECT_EQ(table->Rows()[1].Rotate, 1);

    // Saved again: the current layout, no FIXEDID, an empty [AUTO].
    const std::string text = FormatProject(p, program).text;
    EXPECT_TRUE(text.starts_with(std::string(kHeader2201) + "\n\n"));
    EXPECT_EQ(text.find("FIXEDID"), std::string::npos);
    EXPECT_NE(text.find("\n[AUTO]\n\n// TRIMMING\n"), std::string::npos);
    EXPECT_NE(text.find("\nNAME=1,0,turn.mtn,20,21,22,23,24,255,-1\n"), std::string::npos);
    // No [SVST] section appears in the written text.
    EXPECT_EQ(text.find("SVST"), std::string::npos);
}

TEST(ProjectFileTest, TransferLinesHoldAsManyValuesAsTheVersionKnows) {
    struct Case {
        std::string_view header;
        int version;
        std::size_t values;  // on the NAME line
        ProjectFileStatus status;
        std::array<std::int32_t, 7> expected;
    };
    const std::array<std::int32_t, 7> none{};
    const Case cases[] = {
        {"MOTION_EDITOR_PROJECT_FILE,ZQX70,2.0.0.0", 2000, 7, ProjectFileStatus::FormatError, none},
        {"MOTION_EDITOR_PROJECT_FILE,ZQX70,2.0.0.0",
         2000,
         8,
         ProjectFileStatus::Ok,
         {1, 2, 3, 4, 5, 255, -1}},
        {"MOTION_EDITOR_PROJECT_FILE,ZQX70,2.0.0.0",
         2000,
         10,
         ProjectFileStatus::Ok,
         {1, 2, 3, 4, 5, 255, -1}},
        {"MOTION_EDITOR_PROJECT_FILE,ZQX70,2.1.0.0", 2100, 8, ProjectFileStatus::FormatError, none},
        {"MOTION_EDITOR_PROJECT_FILE,ZQX70,2.1.0.0",
         2100,
         9,
         ProjectFileStatus::Ok,
         {1, 2, 3, 4, 5, 6, -1}},
        {"MOTION_EDITOR_PROJECT_FILE,ZQX70,2.1.1.0",
         2110,
         10,
         ProjectFileStatus::Ok,
         {1, 2, 3, 4, 5, 6, -1}},
        {"MOTION_EDITOR_PROJECT_FILE,ZQX70,2.2.0.0",
         2200,
         9,
         ProjectFileStatus::Ok,
         {1, 2, 3, 4, 5, 6, -1}},
        {"MOTION_EDITOR_PROJECT_FILE,ZQX70,2.2.0.1", 2201, 9, ProjectFileStatus::FormatError, none},
        {"MOTION_EDITOR_PROJECT_FILE,ZQX70,2.2.0.1",
         2201,
         10,
         ProjectFileStatus::Ok,
         {1, 2, 3, 4, 5, 6, 7}},
        {"MOTION_EDITOR_PROJECT_FILE,ZQX70,2.2.0.1 saved by hand",
         2201,
         12,
         ProjectFileStatus::Ok,
         {1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.header) + " with " + std::to_string(c.values) + " values");
        std::string line = "NAME=4,1,a.sce";
        // i - 2 numbers the values from 1, so index 3, the first value after the name, holds 1.
        for (std::size_t i = 3; i < c.values; ++i) {
            line += "," + std::to_string(i - 2);
        }
        const Parsed p = Parse(Join({c.header, "[SCNT]", line}));
        EXPECT_EQ(p.result.status, c.status) << p.result.reason;
        EXPECT_EQ(p.result.version, c.version);
        if (c.status == ProjectFileStatus::Ok) {
            ASSERT_EQ(p.project.ScenarioTransferList.Size(), 1);
            const tagFILELISTDATA& r = *p.project.ScenarioTransferList.Get(0);
            EXPECT_EQ(r.Id, 4);
            EXPECT_EQ(r.Flag, 1);
            EXPECT_EQ(r.Name, "a.sce");
            EXPECT_EQ(r.Values, c.expected);
        } else {
            EXPECT_EQ(p.result.line, 3);
            ExpectNoProjectData(p.project);
        }
    }
}

TEST(ProjectFileTest, CountsAreNotTrustedForTheRecords) {
    // COUNT lines never limit the records read. Control and groups hold as many records as their
    // lines, the servo table keeps the COUNT of 99999999 with no rows, and a negative gyro COUNT
    // is accepted.
    const Parsed p = Parse(Join({
        kHeader2201,
        "[CTRL]",
        "COUNT=99999999",
        "KEY=3,Walk",
        "[PARA]",
        "COUNT=99999999",
        "[GROP]",
        "COUNT=5",
        "GROUP=0,1,Arms," + Repeat("1", 128),
        "GROUP=1,2,Legs," + Repeat("0", 128),
        "[ANAL]",
        "COUNT=99999999",
        "[JYRO]",
        "COUNT=-4",
    }));
    ASSERT_TRUE(p.result.Ok()) << p.result.reason;
    EXPECT_EQ(p.project.Control.Count(), 1);
    EXPECT_EQ(p.project.ServoTable()->Count, 99999999);
    EXPECT_EQ(p.project.ServoTable()->Size(), 0u);
    ASSERT_EQ(p.project.Groups.Count(), 2);
    EXPECT_EQ(p.project.Groups.Get(1)->Name, "Legs");
    EXPECT_EQ(p.project.Groups.Get(1)->GroupValue, 2);
    // A group read from a line has Present set to 1.
    EXPECT_EQ(p.project.Groups.Get(0)->Present, 1);
    EXPECT_EQ(p.project.Analogs.Count(), 0);
    EXPECT_EQ(p.project.Jyros.Count(), 0);
}

TEST(ProjectFileTest, GyroLineMayEndAfterTheZPlusBlock) {
    // The settings are LowFilter 1, NoiseFilter 2, CorrectionType 0 and Value 9, followed by only
    // the X-axis (+) and Z-axis (+) blocks: 6 + 96 = 102 values.
    std::string line = "JYRO=0,Short,1,2,0,9";
    line += Positions([](int i) { return i + 1; });   // X-axis (+)
    line += Positions([](int i) { return -i - 1; });  // Z-axis (+)
    const Parsed p = Parse(Join({kHeader2201, "[JYRO]", "REVISION=9", "COUNT=1", line}));
    ASSERT_TRUE(p.result.Ok()) << p.result.reason;
    ASSERT_EQ(p.project.Jyros.Count(), 1);
    const tagJYROGDATA& j = *p.project.Jyros.Get(0);
    EXPECT_EQ(p.project.Jyros.Revision, 9);
    // Reading [JYRO] does not touch the revision of another section.
    EXPECT_EQ(p.project.Analogs.Revision, 0);
    EXPECT_EQ(j.LowFilter, 1);
    EXPECT_EQ(j.NoiseFilter, 2);
    EXPECT_EQ(j.Value, 9);
    EXPECT_EQ(j.XPlus[0], 1);
    EXPECT_EQ(j.XPlus[47], 48);
    EXPECT_EQ(j.ZPlus[0], -1);
    EXPECT_EQ(j.ZPlus[47], -48);
    // Blocks missing from the line are left as default-constructed Blocks.
    EXPECT_EQ(j.XMinus, tagJYROGDATA::Block{});
    EXPECT_EQ(j.ZMinus, tagJYROGDATA::Block{});

    // Dropping the last value leaves a partial Z block of 47 values, which is refused.
    const Parsed shorter = Parse(Join({kHeader2201, "[JYRO]", line.substr(0, line.rfind(','))}));
    EXPECT_EQ(shorter.result.status, ProjectFileStatus::FormatError);
}

TEST(ProjectFileTest, ReadsTheLenientPartsOfTheFormat) {
    const std::string name255(255, 'n');
    // Blank lines may come before the header, and keys before the first section are skipped. A
    // number may have blanks and trailing text around it, and a value that is not a number reads
    // as 0. The 32-bit extremes are accepted, and COMPORT keeps only its first comma-separated
    // value.
    const Parsed p = Parse(Join({
        "",
        "",
        kHeader2201,
        "PRJID=1",  // before the first section: ignored, whatever the key
        "FOO=1",
        "[INIT] settings",  // compared over 6 characters
        "COMSPEED= 115200 baud",
        "CAP=abc",
        "SERVOTIME=-2147483648",
        "PRJID=2147483647",
        "COMPORT=COM7,COM8",
        "PATH",
        "[TRIM]",
        "NAME=,,a.trm,,",
        "NAME=" + name255,
        "[POSE]",
        "NAME=3,first.pos",
        "NAME=3,second.pos",  // an id already in the list is skipped
        "NAME=0,zero=.pos",
        "[AUTO]",
        "LOOPCOUNT=3",
        "GSENSERMODE=x",
        "[SVST]",
        "COUNT=1",
        "SVST=" + Repeat("1", 8),
        "REVISION=1",
        "[PARA]",
        ParaLine({{2, "S1"}, {3, std::string(255, 'p')}}),
        "[GROP]",
        "GROUP=0,0," + std::string(31, 'g') + "," + Repeat("0", 128),
    }));
    ASSERT_TRUE(p.result.Ok()) << p.result.reason << " at line " << p.result.line;
    EXPECT_EQ(p.project.ComSpeed, 115200);
    EXPECT_EQ(p.project.CaptureSetting, 0);
    EXPECT_EQ(p.project.ServoTime, -2147483647 - 1);
    EXPECT_EQ(p.project.ProjectId, 2147483647);
    EXPECT_EQ(p.project.ComPort, "COM7");
    ASSERT_EQ(p.project.TrimList.Size(), 2);
    EXPECT_EQ(p.project.TrimList.Get(0)->Name, "a.trm");
    EXPECT_EQ(p.project.TrimList.Get(1)->Name, name255);
    // The bare name is the second entry in [TRIM] and reads with Id 1.
    EXPECT_EQ(p.project.TrimList.Get(1)->Id, 1);
    ASSERT_EQ(p.project.PoseList.Size(), 2);
    EXPECT_EQ(p.project.PoseList.Get(0)->Name, "first.pos");
    // The repeated id 3 was skipped, so zero=.pos is the second entry. The '=' after the first one
    // stays in the name.
    EXPECT_EQ(p.project.PoseList.Get(1)->Id, 0);
    EXPECT_EQ(p.project.PoseList.Get(1)->Name, "zero=.pos");
    ASSERT_EQ(p.project.ServoTable()->Size(), 1u);
    // The two-character name comes through, and the 255-byte part is accepted.
    EXPECT_EQ(p.project.ServoTable()->Rows()[0].Name, "S1");
    // 31 bytes is accepted for a group name; 32 is refused in the malformed-line cases.
    EXPECT_EQ(p.project.Groups.Get(0)->Name, std::string(31, 'g'));
}

// ---------------------------------------------------------------------------------------------
// Refused files

TEST(ProjectFileTest, RefusesMalformedLinesAndLeavesNoProjectData) {
    struct Case {
        std::string_view what;
        std::string line;  // follows the header, [INIT] and CTRLTYPE=5: line 4 of the file
        std::string_view section = "[INIT]";
    };
    // The line has 101 values, one short of the 102 a gyro line needs (six settings and two blocks
    // of 48).
    const std::string gyro101 = "JYRO=0,g," + Repeat("0", 99);
    // Each case breaks one rule just past its limit. Texts have 256 bytes where 255 pass, and
    // names 32 bytes where 31 pass. GROUP and ANALOG lines have one value fewer than 3 + 128 and 2
    // + 192. Other cases have numbers past 32 bits, keys from another section, or a line or
    // comment of 4096 characters.
    const Case cases[] = {
        {"unknown key", "FOO=1"},
        {"key in lower case", "comspeed=1"},
        {"key with a blank", "COMSPEED =1"},
        {"key of another section", "VALUE=1"},
        {"missing value", "COMSPEED="},
        {"only separators", "COMPORT=,,"},
        {"line without '='", "SVSPEED"},
        {"number past 32 bits", "PRJID=2147483648"},
        {"number past 32 bits, negative", "CAP=-2147483649"},
        {"long run of digits", "CAP=000000000000000000000000000099999999999"},
        {"COM port of 256 bytes", "COMPORT=" + std::string(256, 'c')},
        {"unknown section", "[FOO]"},
        {"section in lower case", "[init]"},
        {"short section line", "[INI"},
        {"line of 4096 characters", "COMPORT=" + std::string(4088, 'c')},
        {"comment of 4096 characters", "//" + std::string(4094, '/')},
        {"NUL byte", std::string("COMPORT=CO\0M1", 13)},
        {"KEY with one value", "KEY=1", "[CTRL]"},
        {"KEY text of 256 bytes", "KEY=1," + std::string(256, 't'), "[CTRL]"},
        {"COUNT without value", "COUNT=", "[CTRL]"},
        {"EVENT with 8 values", "EVENT=" + Repeat("1", 8), "[EVNT]"},
        {"unknown key in [AUTO]", "LOOP=1", "[AUTO]"},
        {"LOOPCOUNT without value", "LOOPCOUNT=", "[AUTO]"},
        {"name of 256 bytes", "NAME=" + std::string(256, 'n'), "[TRIM]"},
        {"name without id", "NAME=walk.mtn", "[MOTN]"},
        {"negative id", "NAME=-1,a.pos", "[POSE]"},
        {"SVST with 7 values", "SVST=" + Repeat("1", 7), "[SVST]"},
        {"PARA with 17 values", ParaLine().substr(0, ParaLine().rfind(",1,1")), "[PARA]"},
        {"servo name of 5 bytes", ParaLine({{2, "S0001"}}), "[PARA]"},
        {"servo part of 256 bytes", ParaLine({{3, std::string(256, 'p')}}), "[PARA]"},
        {"version of 4 characters", ParaLine({{5, "10.0"}}), "[PARA]"},
        {"version of 6 characters", ParaLine({{5, "0100.0"}}), "[PARA]"},
        {"angle of 5 characters", ParaLine({{7, "+90.0"}}), "[PARA]"},
        {"angle of 7 characters", ParaLine({{9, "+0000.0"}}), "[PARA]"},
        {"servo value past 32 bits", ParaLine({{10, "99999999999"}}), "[PARA]"},
        {"GROUP with 130 values", "GROUP=0,1,g," + Repeat("0", 127), "[GROP]"},
        {"group name of 32 bytes", "GROUP=0,1," + std::string(32, 'g') + "," + Repeat("0", 128),
         "[GROP]"},
        {"member past 32 bits", "GROUP=0,1,g," + Repeat("0", 127) + ",4294967296", "[GROP]"},
        {"ANALOG with 193 values", "ANALOG=0,a," + Repeat("0", 191), "[ANAL]"},
        {"analog name of 32 bytes", "ANALOG=0," + std::string(32, 'a') + "," + Repeat("0", 192),
         "[ANAL]"},
        {"JYRO with 101 values", gyro101, "[JYRO]"},
        {"gyro name of 32 bytes", "JYRO=0," + std::string(32, 'j') + "," + Repeat("0", 196),
         "[JYRO]"},
        {"gyro key of another section", "GROUP=0,1,g," + Repeat("0", 128), "[JYRO]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The sections switch between [INIT] and the case's section; CTRLTYPE comes first.
        const std::string text =
            Join({kHeader2201, "[INIT]", "CTRLTYPE=5", c.section == "[INIT]" ? "" : c.section,
                  c.line, "[TRIM]", "NAME=after.trm"});
        Parsed p;
        // Both objects hold values beforehand. A failed read must empty the project data,
        // before.trm included, and must leave ControllerType at 1 although CTRLTYPE=5 was read.
        p.program.ControllerType = 1;
        p.project.TrimList.Add("before.trm");
        p.result = ParseProject(text, p.project, p.program);
        EXPECT_EQ(p.result.status, ProjectFileStatus::FormatError);
        EXPECT_EQ(p.result.line, 5);
        EXPECT_FALSE(p.result.reason.empty());
        ExpectNoProjectData(p.project);
        EXPECT_EQ(p.program.ControllerType, 1);  // a failed read leaves the program alone
    }
}

TEST(ProjectFileTest, RefusesFilesWithoutAProjectHeader) {
    std::mt19937 rng(7);
    std::string garbage(4000, '\0');
    for (char& c : garbage) {
        c = static_cast<char>(rng() % 256);
    }
    // The first byte is set to one that differs from the header's first character, so the random
    // text cannot start like a project file.
    garbage[0] = '\x89';
    // An empty file, line ends only, a 2.3 version, a version with three parts, a leading blank,
    // lower case and a header after a section are all BadHeader.
    const std::string cases[] = {
        "",
        "\n\r\n\r",
        "MOTION_EDITOR_PROJECT_FILE,ZQX70,2.3.0.0\n[INIT]\n",
        "MOTION_EDITOR_PROJECT_FILE,ZQX70,2.2.0\n",
        " MOTION_EDITOR_PROJECT_FILE,ZQX70,2.2.0.1\n",
        "motion_editor_project_file,zqx70,2.2.0.1\n",
        "[INIT]\nMOTION_EDITOR_PROJECT_FILE,ZQX70,2.2.0.1\n",
        garbage,
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 60));
        const Parsed p = Parse(text);
        EXPECT_EQ(p.result.status, ProjectFileStatus::BadHeader);
        ExpectNoProjectData(p.project);
    }
    // The 40-character header plus 4056 blanks makes a 4096-character line, which gives
    // FormatError rather than BadHeader. With 4055 blanks the line is 4095 characters and parses.
    const Parsed longHeader = Parse(std::string(kHeader2201) + std::string(4056, ' '));
    EXPECT_EQ(longHeader.result.status, ProjectFileStatus::FormatError);
    EXPECT_TRUE(Parse(std::string(kHeader2201) + std::string(4055, ' ')).result.Ok());
}

TEST(ProjectFileTest, ReportsThePhysicalLineOfAFailureInCrLfFiles) {
    const Parsed p = Parse("MOTION_EDITOR_PROJECT_FILE,ZQX70,2.2.0.1\r\n\r\n[INIT]\r\nFOO=1\r\n");
    EXPECT_EQ(p.result.status, ProjectFileStatus::FormatError);
    EXPECT_EQ(p.result.line, 4);
}

TEST(ProjectFileTest, ReportsFilesThatCannotBeOpened) {
    test::ScratchDir dir;
    // A missing file and a path that names a directory both give CannotOpen.
    const fs::path paths[] = {dir.Path() / "missing.prj", dir.Path()};
    for (const fs::path& path : paths) {
        CProjectData p;
        ProgramState program;
        EXPECT_EQ(ReadProject(path, p, program).status, ProjectFileStatus::CannotOpen);
        ExpectNoProjectData(p);
    }
    CProjectData p;
    ProgramState program;
    ReadProject(dir.Path() / "sub\\robot.prj", p, program);
    EXPECT_EQ(p.FileName, "robot.prj");  // set before reading, from the last '\' or '/'
}

// ---------------------------------------------------------------------------------------------
// Refused saves

TEST(ProjectFileTest, RefusesValuesThatCannotBeReadBackAndKeepsTheOldFile) {
    struct Case {
        std::string_view what;
        std::function<void(CProjectData&)> spoil;
    };
    // Each spoiled value could not be read back: a comma, CR, LF or NUL inside a text, an empty
    // text, or a length over its limit.
    const Case cases[] = {
        {"name with ','", [](CProjectData& p) { p.PoseList.Add("a,b.pos"); }},
        {"name with LF", [](CProjectData& p) { p.TrimList.Add("a\nb.trm"); }},
        {"name with CR", [](CProjectData& p) { p.MotionList.Add("a\rb.mtn"); }},
        {"name with NUL", [](CProjectData& p) { p.ScenarioList.Add(std::string("a\0b", 3)); }},
        {"empty name", [](CProjectData& p) { p.RevisionList.Add(""); }},
        {"name of 256 bytes", [](CProjectData& p) { p.ParameterList.Add(std::string(256, 'n')); }},
        {"empty transfer name",
         [](CProjectData& p) {
             tagFILELISTDATA r;
             r.Id = 9;
             p.ScenarioTransferList.Add(r);
         }},
        {"empty COM port", [](CProjectData& p) { p.ComPort.clear(); }},
        {"COM port with ','", [](CProjectData& p) { p.ComPort = "COM1,2"; }},
        {"COM port of 256 bytes", [](CProjectData& p) { p.ComPort = std::string(256, 'c'); }},
        {"empty key text", [](CProjectData& p) { p.Control.Add(5, ""); }},
        {"key text with CR LF", [](CProjectData& p) { p.Control.Add(5, "a\r\nb"); }},
        {"group name of 32 bytes",
         [](CProjectData& p) {
             tagGROUPDATA g;
             g.Name = std::string(32, 'g');
             p.Groups.Add(g);
         }},
        {"empty analog name", [](CProjectData& p) { p.Analogs.Add(tagANALOGDATA{}); }},
        {"gyro name with ','",
         [](CProjectData& p) {
             tagJYROGDATA j;
             j.Name = "x,y";
             p.Jyros.Add(j);
         }},
        {"servo name of 5 bytes",
         [](CProjectData& p) { p.ServoTable()->Rows()[0].Name = "S0001"; }},
        {"empty servo part", [](CProjectData& p) { p.ServoTable()->Rows()[0].Part.clear(); }},
        {"angle text of 5 characters",
         [](CProjectData& p) { p.ServoTable()->Rows()[1].RLimit.Parse("+90.0"); }},
        {"angle text with ','",
         [](CProjectData& p) { p.ServoTable()->Rows()[1].LRimit.Parse("+90,00"); }},
        {"version text of 6 characters",
         [](CProjectData& p) { p.ServoTable()->Rows()[0].Version.Parse("0100.0"); }},
    };
    test::ScratchDir dir;
    const fs::path path = dir.Path() / "robot.prj";
    {
        CProjectData saved = RichProject();
        // One successful write first gives old a valid file, which each refused save must leave as
        // it is.
        ASSERT_TRUE(WriteProject(path, saved, {}).Ok());
    }
    const std::string old = test::ReadBytes(path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CProjectData p = RichProject();
        p.FileName = "before.prj";
        c.spoil(p);
        const ProjectFileResult r = WriteProject(path, p, {});
        EXPECT_EQ(r.status, ProjectFileStatus::CannotStore);
        EXPECT_FALSE(r.reason.empty());
        EXPECT_EQ(test::ReadBytes(path), old);
        EXPECT_EQ(p.FileName, "before.prj");
        // FormatProject refuses the same project by returning empty text.
        EXPECT_TRUE(FormatProject(p, {}).text.empty());
    }
    // No temporary or partial file is left next to robot.prj.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

TEST(ProjectFileTest, ReportsFilesThatCannotBeCreated) {
    test::ScratchDir dir;
    const fs::path regular = dir.Write("plain.txt", "not a folder");
    // The paths are a file under a missing folder, a file under a regular file, and the directory
    // itself.
    const fs::path paths[] = {dir.Path() / "no such folder" / "robot.prj", regular / "robot.prj",
                              dir.Path()};
    for (const fs::path& path : paths) {
        SCOPED_TRACE(path.string());
        CProjectData p = RichProject();
        EXPECT_EQ(WriteProject(path, p, {}).status, ProjectFileStatus::CannotOpen);
        // A failed open leaves FileName at its default.
        EXPECT_EQ(p.FileName, "NewProject.prj");
    }
    EXPECT_EQ(test::ReadBytes(regular), "not a folder");
}

TEST(ProjectFileTest, WritesAProjectWithoutServoTableAsAnEmptyTable) {
    CProjectData p;
    const ProjectFileText file = FormatProject(p, {});
    ASSERT_TRUE(file.result.Ok());
    // Without a servo table, [PARA] is written with REVISION=0 and COUNT=0, and reading that back
    // creates an empty table rather than none.
    EXPECT_NE(file.text.find("[PARA]\nREVISION=0\nCOUNT=0\n\n"), std::string::npos);
    const Parsed back = Parse(file.text);
    ASSERT_TRUE(back.result.Ok());
    ASSERT_NE(back.project.ServoTable(), nullptr);
    EXPECT_EQ(back.project.ServoTable()->Size(), 0u);
}

}  // namespace
}  // namespace zqx
