/*
 * Tests the transfer step that writes a flash image as an Intel HEX file under the data folder and
 * then runs an external programmer on it. ProgrammerArguments builds the argument list,
 * FindProgrammer picks the executable, and TransferImage chains HEX writing, a settling wait on
 * the clock and the programmer run. It reports each stage through an optional callback and its
 * result in a TransferOutcome. The fixture installs the shell script from FakeProgrammer in the
 * program folder's Tool tree, so each run leaves calls.txt holding the folder it ran in and its
 * arguments. PATH points at a folder that does not exist, so only that script can be found.
 */
#include "core/link/programmer_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/language.h"
#include "core/base/message_numbers.h"
#include "core/link/flash_image.h"
#include "support/file_faults.h"
#include "support/scratch_dir.h"
#include "support/ui_language.h"

namespace zqx {
namespace {

namespace fs = std::filesystem;
using test::FakeEnvironment;
using test::ReadBytes;
using test::ScratchDir;

// A stand-in programmer: a shell script that records its working folder and arguments (one a
// line) in calls.txt beside the program folder, shows that its stdin is at its end, prints to
// stdout and stderr and ends as the test tells it.
std::string FakeProgrammer(const fs::path& record, const std::string& ending) {
    // The record path sits between single quotes. `pwd >` starts the record fresh on each run, and
    // every argument is then appended on its own line, so RecordedCall sees the working folder
    // first. `cat` returns only once stdin reaches its end, so a run that left stdin open would
    // hang here. The /proc check prints a line only if descriptor 200 survived into the script,
    // and `ending` becomes the last line, such as `exit 3` or `kill -9 $$`.
    return "#!/bin/sh\n"
           "pwd > '" +
           record.string() +
           "'\n"
           "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" +
           record.string() +
           "'; done\n"
           "cat > /dev/null\n"
           "if [ -e /proc/$$/fd/200 ]; then echo 'descriptor 200 inherited'; fi\n"
           "echo 'programmer says hello'\n"
           "echo 'programmer complains' >&2\n" +
           ending + "\n";
}

fs::path WriteExecutable(const ScratchDir& scratch, const fs::path& relative,
                         const std::string& text) {
    const fs::path path = scratch.Write(relative, text);
    // Owner read, write and execute plus group read and execute. The execute bit is what
    // FindProgrammer and the run need, and the not-executable case later takes it away again.
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    return path;
}

class ProgrammerRunTest : public testing::Test {
protected:
    void SetUp() override {
        m_program = m_scratch.Path() / "program";
        fs::create_directories(m_program);
        // calls.txt lies outside the program folder, so removing Tool or Data leaves it alone. It
        // only appears once a programmer has actually run, which the no-run checks depend on.
        m_record = m_scratch.Path() / "calls.txt";
        m_image = std::vector<std::uint8_t>(kFlashImageSize, 0x5A);
        m_image[0] = 1;
    }
    void InstallProgrammer(const std::string& ending) {
        // This is the shipped location inside the program folder, which FindProgrammer prefers to
        // anything on PATH.
        WriteExecutable(m_scratch, "program/Tool/Avrdude/avrdude",
                        FakeProgrammer(m_record, ending));
    }

    TransferSettings Settings() const {
        TransferSettings settings;
        settings.programFolder = m_program;
        // With the data folder equal to the program folder, the HEX file lands at
        // program/Data/System/trnsFLS0.hex, the path the success test expects.
        settings.dataFolder = m_program;
        settings.programmerOptions = "-p m128 -c stk500 -D -V";
        // No PATH folder holds a programmer: only the shipped one can be found.
        settings.environment = FakeEnvironment({{"PATH", (m_scratch.Path() / "nobin").string()}});
        return settings;
    }

    // Splits calls.txt at newlines into the working folder followed by one entry per argument.
    // Every line the script writes ends in a newline, so the last piece is complete.
    std::vector<std::string> RecordedCall() const {
        std::vector<std::string> lines;
        std::string text = ReadBytes(m_record);
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = text.find('\n', start);
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }

    ScratchDir m_scratch;
    fs::path m_program;
    fs::path m_record;
    std::vector<std::uint8_t> m_image;

private:
    // Holds the UI language at English for the whole test, so message texts compare as written.
    test::UILanguageScope m_english{Language::English};
};

TEST(ProgrammerArguments, OptionsAreSplitAtBlanksWithoutAShell) {
    // The options come first, then `-U flash:w:<hex path>` and `-P <device>`. kHexArgumentPath is
    // relative, which works because the programmer runs in the program folder.
    EXPECT_EQ(ProgrammerArguments("-p m128 -c stk500 -D -V", kHexArgumentPath, "/dev/ttyUSB0"),
              (std::vector<std::string>{"-p", "m128", "-c", "stk500", "-D", "-V", "-U",
                                        "flash:w:Data/System/trnsFLS0.hex", "-P", "/dev/ttyUSB0"}));
    // Blanks of any run and tabs separate; shell characters are plain text.
    EXPECT_EQ(ProgrammerArguments("  -c\tstk500   -x $(rm) ; ", "f.hex", "COM3"),
              (std::vector<std::string>{"-c", "stk500", "-x", "$(rm)", ";", "-U", "flash:w:f.hex",
                                        "-P", "COM3"}));
    // Empty options leave only the four appended arguments.
    EXPECT_EQ(ProgrammerArguments("", "f.hex", "/dev/x"),
              (std::vector<std::string>{"-U", "flash:w:f.hex", "-P", "/dev/x"}));
}

TEST(FindProgrammer, ShippedProgrammerFirstThenPath) {
    ScratchDir scratch;
    const fs::path program = scratch.Path() / "program";
    const fs::path onPath = WriteExecutable(scratch, "bin2/avrdude", "#!/bin/sh\n");
    scratch.Write("bin1/avrdude", "not executable");
    // Search order: a folder that does not exist, an empty entry from `::`, bin1 whose file lacks
    // the execute bit, then bin2. Only bin2 qualifies.
    const std::string path = (scratch.Path() / "empty").string() +
                             "::" + (scratch.Path() / "bin1").string() + ":" +
                             (scratch.Path() / "bin2").string();
    const EnvironmentLookup env = FakeEnvironment({{"PATH", path}});

    EXPECT_EQ(FindProgrammer(program, env), onPath);
    // With no usable programmer on PATH and nothing shipped, the result is empty.
    EXPECT_EQ(FindProgrammer(program, FakeEnvironment({{"PATH", "/nonexistent"}})), std::nullopt);

    const fs::path shipped =
        WriteExecutable(scratch, "program/Tool/Avrdude/avrdude", "#!/bin/sh\n");
    // Once the shipped programmer exists it wins, even though bin2 still qualifies.
    EXPECT_EQ(FindProgrammer(program, env), shipped);
}

TEST_F(ProgrammerRunTest, SuccessfulTransferRunsTheProgrammerInTheProgramFolder) {
    InstallProgrammer("exit 0");
    // A descriptor of ours without close-on-exec must not reach the programmer.
    const int fd = open("/dev/null", O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(dup2(fd, 200), 200);
    close(fd);

    TransferSettings settings = Settings();
    // Port 3 maps to this device, so the port name COM3 passed below reaches the programmer as
    // /dev/ttyUSB7.
    settings.ports.SetDevice(3, "/dev/ttyUSB7");
    ManualClock clock;
    const std::uint64_t before = clock.NowMs();
    std::vector<TransferStage> stages;
    const TransferOutcome outcome =
        TransferImage(m_image, "COM3", settings, clock,
                      [&stages](TransferStage stage) { stages.push_back(stage); });
    close(200);

    EXPECT_EQ(outcome.status, TransferStatus::Ok);
    EXPECT_EQ(outcome.messageNumber, kMsgTransferDone);
    EXPECT_EQ(outcome.message, "Transfering Data is finished successfully.");
    // TransferImage moves the ManualClock forward by exactly 500 ms, so the settling wait is
    // checked without real time passing.
    EXPECT_EQ(clock.NowMs() - before, 500u);
    EXPECT_EQ(stages,
              (std::vector<TransferStage>{TransferStage::WritingHex, TransferStage::Settling,
                                          TransferStage::Programming}));
    EXPECT_EQ(outcome.hexPath, m_program / "Data" / "System" / "trnsFLS0.hex");
    EXPECT_EQ(ReadBytes(outcome.hexPath), FormatIntelHex(m_image, 0x10000).text);
    EXPECT_EQ(outcome.portDevice, "/dev/ttyUSB7");
    EXPECT_EQ(RecordedCall(),
              (std::vector<std::string>{fs::canonical(m_program).string(), "-p", "m128", "-c",
                                        "stk500", "-D", "-V", "-U",
                                        "flash:w:Data/System/trnsFLS0.hex", "-P", "/dev/ttyUSB7"}));
    EXPECT_EQ(outcome.run.exitCode, 0);
    // The output gathers both stdout and stderr of the programmer.
    EXPECT_NE(outcome.run.output.find("programmer says hello"), std::string::npos);
    EXPECT_NE(outcome.run.output.find("programmer complains"), std::string::npos);
    EXPECT_EQ(outcome.run.output.find("inherited"), std::string::npos);
}

TEST_F(ProgrammerRunTest, ProgrammerOutcomesMapToTheirMessages) {
    struct Case {
        const char* what;
        const char* ending;  // nullptr: no programmer installed
        TransferStatus status;
        int message;
        int exitCode;
        int signal;
    };
    // Exit codes pass through unchanged. A killed programmer reports exit code -1 and its signal
    // number. A programmer that cannot start reports -1, signal 0 and a non-empty start error.
    const Case cases[] = {
        {"exit code 1", "exit 1", TransferStatus::ProgrammerFailed, kMsgTransferFailed, 1, 0},
        {"exit code 3", "exit 3", TransferStatus::ProgrammerFailed, kMsgTransferFailed, 3, 0},
        {"killed", "kill -9 $$", TransferStatus::ProgrammerFailed, kMsgTransferFailed, -1, 9},
        {"missing programmer", nullptr, TransferStatus::CannotStart, kMsgCannotStartTransferTool,
         -1, 0},
        {"not executable", "", TransferStatus::CannotStart, kMsgCannotStartTransferTool, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no programmer installed and no record, so nothing from the
        // previous case carries over.
        fs::remove_all(m_program / "Tool");
        fs::remove(m_record);
        if (c.ending != nullptr) {
            InstallProgrammer(c.ending);
        }
        if (std::string(c.what) == "not executable") {
            // This case installs a script with an empty ending, then leaves it readable by the
            // owner only, so it cannot be executed.
            fs::permissions(m_program / "Tool" / "Avrdude" / "avrdude", fs::perms::owner_read);
        }
        ManualClock clock;
        const TransferOutcome outcome = TransferImage(m_image, "/dev/ttyACM0", Settings(), clock);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.messageNumber, c.message);
        EXPECT_EQ(outcome.run.exitCode, c.exitCode);
        EXPECT_EQ(outcome.run.signal, c.signal);
        if (c.status == TransferStatus::ProgrammerFailed) {
            EXPECT_NE(outcome.run.output.find("programmer complains"), std::string::npos);
        } else {
            EXPECT_FALSE(outcome.run.startError.empty());
        }
        EXPECT_TRUE(fs::exists(outcome.hexPath));  // the HEX file stays
    }
}

TEST_F(ProgrammerRunTest, NoPortOrNoHexFileMeansNoRun) {
    InstallProgrammer("exit 0");
    ManualClock clock;
    // A port name made of dashes counts as no port selected. The HEX file is still written, but
    // the programmer never runs, so calls.txt is never created.
    const TransferOutcome noPort = TransferImage(m_image, "----------", Settings(), clock);
    EXPECT_EQ(noPort.status, TransferStatus::NoPort);
    EXPECT_EQ(noPort.messageNumber, kMsgNoPort);
    EXPECT_EQ(noPort.message,
              "The COM Port is not selected.\nSelect it on the Initial Setting Window.");
    EXPECT_TRUE(fs::exists(noPort.hexPath));
    EXPECT_FALSE(fs::exists(m_record));

    // "Data" is a plain file: the HEX file cannot be written.
    fs::remove_all(m_program / "Data");
    // With Data a plain file, the HEX write fails before any wait. The clock does not move and
    // nothing runs.
    m_scratch.Write("program/Data", "x");
    const std::uint64_t before = clock.NowMs();
    const TransferOutcome noHex = TransferImage(m_image, "/dev/ttyACM0", Settings(), clock);
    EXPECT_EQ(noHex.status, TransferStatus::HexFailed);
    EXPECT_EQ(noHex.messageNumber, kMsgHexFailed);
    EXPECT_EQ(noHex.message, "Creating the HEX file failed.");
    EXPECT_NE(noHex.hexStatus, HexStatus::Ok);
    EXPECT_EQ(clock.NowMs(), before);
    EXPECT_FALSE(fs::exists(m_record));
}

// The programmer works in the program folder, so a relative device path is made absolute first.
TEST_F(ProgrammerRunTest, RelativeDevicePathIsMadeAbsolute) {
    InstallProgrammer("exit 0");
    ManualClock clock;
    const TransferOutcome outcome = TransferImage(m_image, "./tty-link", Settings(), clock);
    ASSERT_EQ(outcome.status, TransferStatus::Ok);
    // The absolute form is reported in portDevice and also passed as the last argument, after -P.
    EXPECT_EQ(outcome.portDevice, (fs::current_path() / "tty-link").string());
    EXPECT_EQ(RecordedCall().back(), outcome.portDevice);
}

}  // namespace
}  // namespace zqx
