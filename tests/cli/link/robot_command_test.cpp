// End-to-end tests of `zqx70 robot`: the real zqx70-sim executable on a link in a temporary
// folder, driven through the tool's entry Run(). The simulator's frame log shows the exact bytes
// each command put on the line. Each test starts its own simulator (test::SimProcess), which
// stops exactly that process (by its pid) and removes its folder when the test ends.
// Set-up can fail when the machine has no free pseudo-terminal or zqx70-sim was not built.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/link/robot_command.h"
#include "cli/run_tool.h"
#include "core/link/protocol.h"
#include "core/link/robot_port.h"
#include "sim/sim_test_support.h"
#include "support/scratch_dir.h"
#include "support/sim_process.h"

namespace zqx::cli {
namespace {

namespace fs = std::filesystem;
using sim::test::Bytes;
using sim::test::Join;
using sim::test::Le16;
using sim::test::LongPacket;
using sim::test::MemoryWriteFrame;
using sim::test::RelayFrame;
using sim::test::RelayReplyFrame;
using sim::test::ShortPacket;

// Turns a RobotExit into the integer process status that RunTool reports, so expectations compare
// values of the same kind.
int ExitCode(RobotExit e) {
    return static_cast<int>(e);
}

using test::RunResult;
using test::RunTool;

// Writes each byte as two upper-case hex digits, high nibble first, with single spaces between
// bytes: {0x0A, 0xFF} gives "0A FF". Empty input gives an empty string.
std::string Hex(const Bytes& bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (const std::uint8_t b : bytes) {
        if (!text.empty()) {
            text += ' ';
        }
        text += kDigits[b >> 4];
        text += kDigits[b & 0x0F];
    }
    return text;
}

// A log entry without its time: "<kind> <hex bytes>".
std::string Frame(const std::string& kind, const Bytes& bytes) {
    return kind + " " + Hex(bytes);
}

// The hex text of bytes for `memory write`.
std::string HexArg(const Bytes& bytes) {
    // Strips the spaces that Hex puts in, so {0x0A, 0xFF} becomes "0AFF", the one-word form that
    // `memory write` takes.
    std::string text = Hex(bytes);
    std::erase(text, ' ');
    return text;
}

// Appends the two bytes Le16 gives for each value, in order, so the result is always twice as long
// as the list.
Bytes Words(const std::vector<int>& values) {
    Bytes bytes;
    for (const int v : values) {
        const Bytes word = Le16(v);
        bytes.insert(bytes.end(), word.begin(), word.end());
    }
    return bytes;
}

// The separator goes only between values: {1, -2} with "\r\n" gives "1\r\n-2", with no separator
// at the end.
std::string Joined(const std::vector<int>& values, const std::string& separator) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        text += (i > 0 ? separator : "") + std::to_string(values[i]);
    }
    return text;
}

// Tenths of a degree written as degrees: -5 -> "-0.5".
std::string DegreesText(int tenths) {
    // The sign is handled apart from the magnitude because -5 / 10 is 0 in integer division and
    // would lose the minus; -5 thus prints as "-0.5", and 1205 as "120.5".
    const int magnitude = std::abs(tenths);
    return (tenths < 0 ? "-" : "") + std::to_string(magnitude / 10) + "." +
           std::to_string(magnitude % 10);
}

// Builds a trimming file: the header line, then one value per line. Every line ends in CRLF, the
// last included, so the text compares byte for byte with what `trims save` writes.
std::string TrimmingFileText(const std::vector<int>& values) {
    return "MOTION_EDITOR_TRIMMING_FILE,ZQX70,2.2.0.1\r\n" + Joined(values, "\r\n") + "\r\n";
}

// Each test owns a scratch folder and at most one simulator. m_framesSeen counts the log lines
// NewFrames has already returned, so each expectation sees only the frames of the commands run
// since the previous call.
class RobotCommandTest : public ::testing::Test {
protected:
    fs::path Link() const { return m_sim->LinkPath(); }

    // Starts a simulator with a frame log and waits until it serves.
    void StartSimulator(const std::vector<std::string>& args = {}) {
        // Replacing m_sim ends the previous simulator. The counter restarts at zero so that the
        // new simulator's log is read from its first line.
        m_sim = std::make_unique<test::SimProcess>(args);
        m_framesSeen = 0;
        ASSERT_TRUE(m_sim->Ready()) << "cannot start zqx70-sim: " << m_sim->Output();
    }

    // zqx70 --lang en robot --port LINK ARGS...
    RunResult Robot(const std::vector<std::string>& args, const std::string& lang = "en") {
        // --lang comes before the robot subcommand so that messages appear in a known language;
        // the port is the simulator's link path.
        std::vector<std::string> all = {"--lang", lang, "robot", "--port", Link().string()};
        all.insert(all.end(), args.begin(), args.end());
        return RunTool(all);
    }

    // The frames logged since the last call, each as "<kind> <hex bytes>".
    std::vector<std::string> NewFrames() {
        const std::vector<std::string> lines = m_sim->LogLines();
        std::vector<std::string> frames;
        // Each log line begins with a time, and everything after its first space is kept. Starting
        // at m_framesSeen and then advancing it makes successive calls return disjoint slices of
        // the log.
        for (std::size_t i = m_framesSeen; i < lines.size(); ++i) {
            frames.push_back(lines[i].substr(lines[i].find(' ') + 1));
        }
        m_framesSeen = lines.size();
        return frames;
    }

    test::ScratchDir m_dir;  // the test's own files
    std::unique_ptr<test::SimProcess> m_sim;
    std::size_t m_framesSeen = 0;
};

using Frames = std::vector<std::string>;

TEST_F(RobotCommandTest, BoardPingAttentionAndResumeThroughAComPortName) {
    // The ping goes through the COM-name mapping of a settings file, while attention and resume
    // use the link path directly. Each command must put exactly one frame on the line.
    StartSimulator();
    // COM7 reaches the simulator through the [PORTS] section of the settings file.
    const fs::path ini = m_dir.Write("settings.ini", "[PORTS]\nCOM7=" + Link().string() + "\n");
    const RunResult ping = RunTool({"robot", "--port", "COM7", "--settings", ini.string(), "ping"});
    EXPECT_EQ(ping.status, 0) << ping.err;
    EXPECT_EQ(ping.out, "board answered\n");
    EXPECT_EQ(NewFrames(), (Frames{Frame("ping", {'A', 0x00})}));

    // attention and resume each send a single byte, logged under the command's own name.
    for (const auto& [command, byte] : {std::pair{"attention", '!'}, std::pair{"resume", '#'}}) {
        const RunResult r = Robot({command});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(NewFrames(), (Frames{Frame(command, {static_cast<std::uint8_t>(byte)})}));
    }
}

TEST_F(RobotCommandTest, ServoTorqueMoveAndAngle) {
    // Servos 1 to 3 exist. The torque and move frames are collected by one NewFrames call, so
    // their order is checked too.
    StartSimulator({"--servos", "1-3"});
    EXPECT_EQ(Robot({"servo", "torque", "2", "on"}).status, 0);
    // The angle goes into the packet as a little-endian word of tenths, -455, followed by the 10
    // as a second word.
    EXPECT_EQ(Robot({"servo", "move", "2", "-45.5", "10"}).status, 0);
    EXPECT_EQ(
        NewFrames(),
        (Frames{
            Frame("relay", RelayFrame(ShortPacket(2, 0x00, 0x24, {0x01}))),
            Frame("relay", RelayFrame(ShortPacket(2, 0x00, 0x1E, Join({Le16(-455), Le16(10)}))))}));

    // The goal time (100 ms) has passed by the time the port is open again.
    RunResult r = Robot({"servo", "angle", "2"});
    // An angle read is one request that waits for a reply, and the tenths the servo holds are
    // printed back as degrees with one decimal.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "-45.5\n");
    EXPECT_EQ(NewFrames(),
              (Frames{Frame("relay-reply", RelayReplyFrame(ShortPacket(2, 0x09, 0x00), 26))}));

    // A servo mounted in reverse: angles cross the wire negated, both ways.
    r = Robot({"--reversed", "1,2", "servo", "angle", "2"});
    EXPECT_EQ(r.out, "45.5\n");
    // --reversed also takes the =value form. The -0.5 is sent as +5 tenths, as Le16(5) in the
    // frames below shows.
    EXPECT_EQ(Robot({"--reversed=2", "servo", "move", "2", "-0.5", "0"}).status, 0);
    // The packet orders these arguments differently from how they are typed: 10 and 30 as bytes,
    // 260 as a word, the angle 12.3 as 123, 20 as a word, then a zero byte and 80.
    EXPECT_EQ(Robot({"servo", "move-compliant", "1", "12.3", "20", "10", "30", "260", "80"}).status,
              0);
    // ID 255 is accepted for torque, although the usage test refuses it for angle and params.
    EXPECT_EQ(Robot({"servo", "torque", "255", "off"}).status, 0);
    // commit is built with ServoPacket rather than ShortPacket and carries no data bytes.
    EXPECT_EQ(Robot({"servo", "commit", "3"}).status, 0);
    EXPECT_EQ(
        NewFrames(),
        (Frames{
            Frame("relay-reply", RelayReplyFrame(ShortPacket(2, 0x09, 0x00), 26)),
            Frame("relay", RelayFrame(ShortPacket(2, 0x00, 0x1E, Join({Le16(5), Le16(0)})))),
            Frame("relay", RelayFrame(ShortPacket(
                               1, 0x00, 0x1A,
                               Join({{10, 30}, Le16(260), Le16(123), Le16(20), {0x00, 80}})))),
            Frame("relay", RelayFrame(ShortPacket(255, 0x00, 0x24, {0x00}))),
            Frame("relay", RelayFrame(sim::test::ServoPacket(3, 0x60, 0xFF, 0, 0, {}))),
        }));
}

TEST_F(RobotCommandTest, ServoParametersReadChangeAndWriteBack) {
    // --model sets servo 2's model word, which params prints in hex as its first line.
    StartSimulator({"--servos", "1-2", "--model", "2=4100"});
    RunResult r = Robot({"servo", "params", "2"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "model=0x4100\nversion=18\nid=2\nbaud=115200\nmax-angle=150.0\nmin-angle=-150.0\n"
              "max-torque=100\nacc-time=20\nmargin-a=2\nmargin-b=2\nslope-a=32\nslope-b=32\n"
              "punch=8\n");
    // Discards the frames of the read so that the next expectation covers only set-params.
    NewFrames();

    r = Robot({"servo", "set-params", "2", "max-angle=120.5", "min-angle=-90", "margin-a=3",
               "slope-b=20", "punch=12"});
    EXPECT_EQ(r.status, 0) << r.err;
    // Read both blocks, then write the limits and the compliance values; the keys not given
    // keep what the servo had (margin B 2, slope A 32).
    EXPECT_EQ(
        NewFrames(),
        (Frames{Frame("relay-reply", RelayReplyFrame(ShortPacket(2, 0x03, 0x00), 38)),
                Frame("relay-reply", RelayReplyFrame(ShortPacket(2, 0x0B, 0x00), 20)),
                Frame("relay-reply",
                      RelayReplyFrame(ShortPacket(2, 0x09, 0x08, Words({1205, -900})), 26)),
                Frame("relay-reply",
                      RelayReplyFrame(ShortPacket(2, 0x09, 0x18, Join({{3, 2, 32, 20}, Le16(12)})),
                                      26))}));
    // The written values must read back; min-angle prints as -90.0, with one decimal, although it
    // was typed as -90.
    r = Robot({"servo", "params", "2"});
    EXPECT_NE(r.out.find("max-angle=120.5\nmin-angle=-90.0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("margin-a=3\nmargin-b=2\nslope-a=32\nslope-b=20\npunch=12\n"),
              std::string::npos)
        << r.out;
    NewFrames();

    // Limits the wrong way round are refused once the present values are known; nothing is
    // written.
    r = Robot({"servo", "set-params", "2", "min-angle=121"});
    EXPECT_EQ(r.status, kUsageError);
    EXPECT_NE(r.err.find("Setting the parameter failed."), std::string::npos) << r.err;
    // Only the two block reads reach the line: the order of the limits is checked after they
    // arrive and before anything would be written.
    EXPECT_EQ(NewFrames().size(), 2u);
}

TEST_F(RobotCommandTest, ChangeIdRefusesAnIdInUse) {
    // Before changing an ID, the command probes the new ID. An answer there means refusal with
    // Failed, and that single probe is the only frame sent.
    StartSimulator({"--servos", "1-3"});
    RunResult r = Robot({"--timeout", "300", "servo", "change-id", "1", "2"});
    EXPECT_EQ(r.status, ExitCode(RobotExit::Failed));
    EXPECT_EQ(r.err,
              "zqx70: servo 2 already answers on the bus: The ID is overlap. Changing the ID "
              "failed.\n");
    EXPECT_EQ(NewFrames(),
              (Frames{Frame("relay-reply", RelayReplyFrame(ShortPacket(2, 0x09, 0x00), 26))}));

    // ID 9 is free, so the probe to 9 gets no answer; only then is servo 3 sent its new ID as the
    // single data byte 9.
    r = Robot({"--timeout", "300", "servo", "change-id", "3", "9"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(NewFrames(),
              (Frames{Frame("relay-reply", RelayReplyFrame(ShortPacket(9, 0x09, 0x00), 26)),
                      Frame("relay-reply", RelayReplyFrame(ShortPacket(3, 0x09, 0x04, {9}), 26))}));
    // Afterwards the servo answers to 9, and a ping to 3 runs out its 300 ms with TimedOut.
    r = Robot({"servo", "ping", "9"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "servo 9 answered\n");
    r = Robot({"--timeout", "300", "servo", "ping", "3"});
    EXPECT_EQ(r.status, ExitCode(RobotExit::TimedOut));
    EXPECT_EQ(r.err,
              "zqx70: servo 3: no answer within 300 ms: Transfering the Servo Data failed.\n");
}

TEST_F(RobotCommandTest, OutputsAndManyServosAreSent) {
    StartSimulator({"--servos", "1-30"});
    EXPECT_EQ(Robot({"led", "1", "400", "100"}).status, 0);
    EXPECT_EQ(Robot({"led", "2", "0", "30"}).status, 0);
    EXPECT_EQ(Robot({"buzzer", "2", "50"}).status, 0);
    // Each call sends one output frame of 'D', 0x0C and six words. led N puts its two values into
    // word N and word N+3: led 2 0 30 gives 0 in the second word and 30 in the fifth. Words a led
    // call does not fill hold 0xFFFF among the first three and 0 among the last three.
    EXPECT_EQ(
        NewFrames(),
        (Frames{Frame("output", Join({{'D', 0x0C}, Words({400, 0xFFFF, 0xFFFF, 100, 0, 0})})),
                Frame("output", Join({{'D', 0x0C}, Words({0xFFFF, 0, 0xFFFF, 0, 30, 0})})),
                Frame("output", Join({{'D', 0x0C}, Words({0xFFFF, 0xFFFF, 500, 0, 0, 50})}))}));

    // 30 servos: one packet of 24 and one of 6. Entries without a time take --time.
    std::vector<std::string> moves = {"move-multi", "--time",  "40", "--slopes",
                                      "10:20",      "--punch", "5"};
    std::vector<std::string> torques = {"torque-multi"};
    std::vector<Bytes> moveEntries;
    std::vector<Bytes> torqueEntries;
    for (int id = 1; id <= 30; ++id) {
        // Tenths run from -145 for id 1 to 145 for id 30 in steps of 10, so both negative and
        // positive angles are sent.
        const int angle = id * 10 - 155;
        // Only servo 7 gives its own time, 3; every other entry takes the 40 of --time.
        const int time = id == 7 ? 3 : 40;
        moves.push_back(std::to_string(id) + ":" + DegreesText(angle) + (id == 7 ? ":3" : ""));
        // An expected move entry: the id, the two --slopes bytes, the --punch word, the angle word
        // and the time word.
        moveEntries.push_back(
            Join({{static_cast<std::uint8_t>(id), 10, 20}, Le16(5), Le16(angle), Le16(time)}));
        // Torque entries read id:value:state and alternate off and on. The expected entry is three
        // bytes, with on as 1 and off as 0.
        torques.push_back(std::to_string(id) + ":" + std::to_string(id + 50) + ":" +
                          (id % 2 == 0 ? "on" : "off"));
        torqueEntries.push_back({static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id + 50),
                                 static_cast<std::uint8_t>(id % 2 == 0 ? 1 : 0)});
    }
    RunResult r = Robot(moves);
    EXPECT_EQ(r.status, 0) << r.err;
    r = Robot(torques);
    EXPECT_EQ(r.status, 0) << r.err;
    // Unlike the moves, all 30 torque entries go in a single packet.
    EXPECT_EQ(
        NewFrames(),
        (Frames{
            Frame("relay",
                  RelayFrame(LongPacket(0x1A, {moveEntries.begin(), moveEntries.begin() + 24}))),
            Frame("relay",
                  RelayFrame(LongPacket(0x1A, {moveEntries.begin() + 24, moveEntries.end()}))),
            Frame("relay", RelayFrame(LongPacket(0x23, torqueEntries))),
        }));
}

TEST_F(RobotCommandTest, TrimsSetGetReloadAndSave) {
    StartSimulator();
    std::vector<int> working;
    for (int i = 0; i < 48; ++i) {
        // Values step by 7 from -100 to 229, so the table holds both negative and positive trims.
        working.push_back(i * 7 - 100);
    }
    std::vector<std::string> set = {"trims", "set"};
    for (const int v : working) {
        set.push_back(std::to_string(v));
    }
    EXPECT_EQ(Robot(set).status, 0);
    RunResult r = Robot({"trims", "get"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, Joined(working, " ") + "\n");
    // set sends all 48 values as words after 'F' and 'S'. get sends only 'F' and 'G', and the
    // command prints the values separated by single spaces.
    EXPECT_EQ(NewFrames(), (Frames{Frame("set-trims", Join({{'F', 'S'}, Words(working)})),
                                   Frame("get-trims", {'F', 'G'})}));

    // The stored table: its first 16 bytes written, the rest still zero. Saving reloads it into
    // the working trims first.
    const std::vector<int> stored = {5, -5, 300, -300, 32767, -32768, 1, 0};
    // Writing these eight words at 1792 changes the stored table, as the saved file shows; the
    // list includes the word extremes 32767 and -32768.
    EXPECT_EQ(Robot({"memory", "write", "1792", HexArg(Words(stored))}).status, 0);
    const fs::path saved = m_dir.Path() / "saved.trm";
    r = Robot({"trims", "save", saved.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<int> reloaded = stored;
    // The file must hold the eight written values followed by 40 zeros, 48 in all.
    reloaded.resize(48, 0);
    EXPECT_EQ(test::ReadBytes(saved), TrimmingFileText(reloaded));
    EXPECT_EQ(NewFrames(),
              (Frames{Frame("write-memory", MemoryWriteFrame(1792, Words(stored))),
                      Frame("reload-trims", {'F', 'R'}), Frame("get-trims", {'F', 'G'})}));

    std::vector<int> fromFile(48);
    for (int i = 0; i < 48; ++i) {
        // Descending values from 48 to 1 differ from both earlier tables, so the set-trims frame
        // proves that the file's values were the ones sent.
        fromFile[static_cast<std::size_t>(i)] = 48 - i;
    }
    const fs::path file = m_dir.Write("in.trm", TrimmingFileText(fromFile));
    r = Robot({"trims", "set", "--file", file.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(NewFrames(), (Frames{Frame("set-trims", Join({{'F', 'S'}, Words(fromFile)}))}));

    // A trim pose file shares the extension but is no trimming file: refused before the port
    // is opened. A save that cannot be written says so in its status.
    const fs::path pose = m_dir.Write("pose.trm", "ZQX7TRIMTX000120240101\r\n1,2,3\r\n");
    r = Robot({"trims", "set", "--file", pose.string()});
    EXPECT_EQ(r.status, ExitCode(RobotExit::CannotRead));
    EXPECT_NE(r.err.find("not a trimming file"), std::string::npos) << r.err;
    // The folder does not exist, so the write fails with CannotWrite. The frames below show that
    // the reload and the read still happened.
    r = Robot({"trims", "save", (m_dir.Path() / "no-folder" / "x.trm").string()});
    EXPECT_EQ(r.status, ExitCode(RobotExit::CannotWrite));
    EXPECT_EQ(NewFrames(),
              (Frames{Frame("reload-trims", {'F', 'R'}), Frame("get-trims", {'F', 'G'})}));
}

TEST_F(RobotCommandTest, MemoryWriteInBlocksChangesTheProjectId) {
    // The simulator starts with project ID 77. A header holding 123456 is written at address 8 and
    // then checked through the board info.
    StartSimulator({"--project-id", "77"});
    const Bytes header = sim::test::ProjectHeader(17, 22, 123456);
    // HexArg turns the whole header into one unspaced hex argument.
    EXPECT_EQ(Robot({"memory", "write", "8", HexArg(header)}).status, 0);
    Bytes twenty;
    for (int i = 0; i < 20; ++i) {
        twenty.push_back(static_cast<std::uint8_t>(0xA0 + i));
    }
    // Two arguments joined: 20 bytes, written as a block of 16 and one of 4.
    EXPECT_EQ(Robot({"memory", "write", "0x0100", HexArg({twenty.begin(), twenty.begin() + 3}),
                     HexArg({twenty.begin() + 3, twenty.end()})})
                  .status,
              0);
    EXPECT_EQ(
        NewFrames(),
        (Frames{
            Frame("write-memory", MemoryWriteFrame(8, header)),
            Frame("write-memory", MemoryWriteFrame(0x100, {twenty.begin(), twenty.begin() + 16})),
            Frame("write-memory", MemoryWriteFrame(0x110, {twenty.begin() + 16, twenty.end()}))}));

    // Opens the link directly, outside Run, to read the board info blocks after the writes. The
    // dword at byte 12 of the first block must now be the header's 123456.
    std::unique_ptr<SerialPort> port = OpenRobotPort(Link().string(), 115200, 8, 0, {});
    ASSERT_NE(port, nullptr);
    std::array<std::uint8_t, kBoardInfoBlock1Size> first{};
    std::array<std::uint8_t, kBoardInfoBlock2Size> second{};
    // A positive return is taken as a successful read of both blocks.
    ASSERT_GT(BoardReadInfo(RobotLink(port.get()), first, second), 0);
    EXPECT_EQ(sim::test::DwordAt(Bytes(first.begin(), first.end()), 12), 123456u);
}

TEST_F(RobotCommandTest, FailuresGiveTheirStatusAndMessage) {
    // Each case pairs simulator options that provoke one failure with a command, its expected
    // status and its full stderr text. Every case must also leave stdout empty.
    const struct {
        std::vector<std::string> simArgs;
        std::vector<std::string> command;
        RobotExit status;
        std::string err;
    } cases[] = {
        {{"--missing", "4"},
         {"servo", "angle", "4"},
         RobotExit::Failed,
         "zqx70: servo 4: no valid answer within 300 ms: Getting servo angles failed (ID:4).\n"},
        {{"--fault", "angle5555=2"},
         {"servo", "angle", "2"},
         RobotExit::AngleUnavailable,
         "zqx70: servo 2 reports no angle (5555): A servo(ID:2) in unavailable range is "
         "detected. The angle of this servo will not be updated.\n"},
        {{"--fault", "bad-checksum=1"},
         {"servo", "params", "1"},
         RobotExit::BadAnswer,
         "zqx70: servo 1 parameters: the first answer has a bad checksum: Transfering the Servo "
         "Data failed.\n"},
        {{"--fault", "no-answer"},
         {"ping"},
         RobotExit::Failed,
         "zqx70: the board did not acknowledge the ping: Communicating with the robot failed.\n"},
        {{"--fault", "no-answer"},
         {"memory", "write", "0x700", "01"},
         RobotExit::TimedOut,
         "zqx70: writing block 1 of 1 at address 1792: no answer within 300 ms: Transfering "
         "Data failed.\n"},
        {{"--fault", "late-answer=800"},
         {"trims", "get"},
         RobotExit::TimedOut,
         "zqx70: reading the trims: no answer within 300 ms: Transfering the Servo Data "
         "failed.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.command));
        // Stops the previous simulator before one with this case's options is started.
        m_sim.reset();
        StartSimulator(c.simArgs);
        // The short 300 ms timeout keeps the waits brief and appears in the expected messages.
        std::vector<std::string> args = {"--timeout", "300"};
        args.insert(args.end(), c.command.begin(), c.command.end());
        const RunResult r = Robot(args);
        EXPECT_EQ(r.status, ExitCode(c.status));
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(RobotCommandTest, APortThatCannotBeOpenedIsAFailedConnection) {
    // No simulator is started here, and every case fails at the port or at the settings file.
    const std::string missing = (m_dir.Path() / "no-such-device").string();
    RunResult r = RunTool({"--lang", "en", "robot", "--port", missing, "ping"});
    EXPECT_EQ(r.status, ExitCode(RobotExit::PortFailed));
    EXPECT_EQ(r.err, "zqx70: cannot open " + missing + ": Connecting to the robot failed.\n");

    // COM3 maps to the missing device; in Japanese the message is the Japanese text.
    const fs::path ini = m_dir.Write("settings.ini", "[PORTS]\r\nCOM3=" + missing + "\r\n");
    r = RunTool({"--lang", "ja", "robot", "--port", "COM3", "--settings", ini.string(), "ping"});
    EXPECT_EQ(r.status, ExitCode(RobotExit::PortFailed));
    EXPECT_EQ(r.err, "zqx70: cannot open " + missing + ": ロボットとの接続に失敗しました。\n");

    // A name made only of dashes is reported as naming no serial port, with PortFailed, rather
    // than being read as an option.
    r = RunTool({"--lang", "en", "robot", "--port", "----------", "ping"});
    EXPECT_EQ(r.status, ExitCode(RobotExit::PortFailed));
    EXPECT_NE(r.err.find("names no serial port"), std::string::npos) << r.err;

    // A settings file given by name must be readable.
    r = RunTool(
        {"robot", "--port", "COM1", "--settings", (m_dir.Path() / "none.ini").string(), "ping"});
    // A settings file named on the command line that cannot be read gives CannotRead.
    EXPECT_EQ(r.status, ExitCode(RobotExit::CannotRead));
    EXPECT_NE(r.err.find("cannot read the settings file"), std::string::npos) << r.err;
}

TEST(RobotCommandUsageTest, BadArgumentsAreUsageErrorsBeforeThePortIsTouched) {
    // The port does not exist: a command that got as far as opening it would fail with 5.
    const std::string port = "/nonexistent/robot";
    // Each case is wrong in one way: a missing operand, an unknown word, a value out of range, or
    // a key given twice. For example, 0xFFFE with the three bytes 000102 would run past 0xFFFF,
    // and 65536 is itself out of range.
    const std::vector<std::vector<std::string>> cases = {
        {"robot", "ping"},  // no --port
        {"robot", "--port"},
        {"robot", "--port", port},
        {"robot", "--port", port, "dance"},
        {"robot", "--port", port, "--colour", "red", "ping"},
        {"robot", "--port", port, "ping", "now"},
        {"robot", "--port", port, "--baud", "12345", "ping"},
        {"robot", "--port", port, "--baud", "fast", "ping"},
        {"robot", "--port", port, "--timeout", "0", "ping"},
        {"robot", "--port", port, "--timeout", "99999999999999999999999", "ping"},
        {"robot", "--port", port, "--reversed", "255", "ping"},
        {"robot", "--port", port, "--reversed", "5-3", "ping"},
        {"robot", "--port", port, "--reversed", "1,,2", "ping"},
        {"robot", "--port", port, "servo"},
        {"robot", "--port", port, "servo", "spin", "1"},
        {"robot", "--port", port, "servo", "move", "1", "12.55", "10"},
        {"robot", "--port", port, "servo", "move", "1", "3276.8", "10"},
        {"robot", "--port", port, "servo", "move", "1", "1e3", "10"},
        {"robot", "--port", port, "servo", "move", "1", "--5", "10"},
        {"robot", "--port", port, "servo", "move", "0", "10", "10"},
        {"robot", "--port", port, "servo", "move", "256", "10", "10"},
        {"robot", "--port", port, "servo", "move", "1", "10", "65536"},
        {"robot", "--port", port, "servo", "move", "1", "10"},
        {"robot", "--port", port, "servo", "move-compliant", "1", "0", "10", "1", "2", "3", "101"},
        {"robot", "--port", port, "servo", "torque", "1", "maybe"},
        {"robot", "--port", port, "servo", "angle", "255"},
        {"robot", "--port", port, "servo", "params", "255"},
        {"robot", "--port", port, "servo", "set-params", "1"},
        {"robot", "--port", port, "servo", "set-params", "1", "colour=3"},
        {"robot", "--port", port, "servo", "set-params", "1", "punch"},
        {"robot", "--port", port, "servo", "set-params", "1", "punch=1", "punch=2"},
        {"robot", "--port", port, "servo", "set-params", "1", "slope-a=256"},
        {"robot", "--port", port, "servo", "change-id", "3", "3"},
        {"robot", "--port", port, "servo", "change-id", "3", "255"},
        {"robot", "--port", port, "move-multi"},
        {"robot", "--port", port, "move-multi", "1"},
        {"robot", "--port", port, "move-multi", "1:10", "1:20"},
        {"robot", "--port", port, "move-multi", "1:10:5:7"},
        {"robot", "--port", port, "move-multi", "--slopes", "10", "1:10"},
        {"robot", "--port", port, "move-multi", "--speed", "3", "1:10"},
        {"robot", "--port", port, "torque-multi", "1:101:on"},
        {"robot", "--port", port, "torque-multi", "1:50"},
        {"robot", "--port", port, "led", "3", "100", "10"},
        {"robot", "--port", port, "led", "1", "501", "10"},
        {"robot", "--port", port, "led", "1", "-1", "10"},
        {"robot", "--port", port, "buzzer", "5", "10"},
        {"robot", "--port", port, "buzzer", "1", "32768"},
        {"robot", "--port", port, "trims"},
        {"robot", "--port", port, "trims", "set", "1", "2", "3"},
        {"robot", "--port", port, "trims", "set", "--file"},
        {"robot", "--port", port, "trims", "save"},
        {"robot", "--port", port, "memory", "read", "8"},
        {"robot", "--port", port, "memory", "write", "8"},
        {"robot", "--port", port, "memory", "write", "8", "0g"},
        {"robot", "--port", port, "memory", "write", "8", "123"},
        {"robot", "--port", port, "memory", "write", "65536", "00"},
        {"robot", "--port", port, "memory", "write", "0xFFFE", "000102"},
    };
    for (const auto& args : cases) {
        const RunResult r = RunTool(args);
        // Every bad command gives kUsageError, prints the usage text on stderr and nothing on
        // stdout.
        EXPECT_EQ(r.status, kUsageError) << testing::PrintToString(args) << r.err;
        EXPECT_NE(r.err.find("usage: zqx70"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }

    // 49 values are one more than the 48 trims. 32768 is one past 32767, the largest word value
    // that succeeds in the trims test.
    std::vector<std::string> tooMany = {"robot", "--port", port, "trims", "set"};
    tooMany.insert(tooMany.end(), 49, "0");
    std::vector<std::string> outOfRange = {"robot", "--port", port, "trims", "set"};
    outOfRange.insert(outOfRange.end(), 48, "0");
    outOfRange.back() = "32768";
    for (const auto& args : {tooMany, outOfRange}) {
        const RunResult r = RunTool(args);
        EXPECT_EQ(r.status, kUsageError) << r.err;
    }

    // --help succeeds with status 0 and lists the set-params syntax.
    const RunResult help = RunTool({"robot", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("servo set-params ID KEY=VALUE"), std::string::npos);
}

}  // namespace
}  // namespace zqx::cli
