#include "core/link/link_procedure.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/base/message_numbers.h"
#include "core/base/ui_text.h"
#include "core/link/robot_port.h"
#include "support/scratch_dir.h"
#include "support/scripted_port.h"

namespace zqx {
namespace {

TEST(CollapseRepeatedMessagesTest, ARunOfTheSameMessageIsShownOnceWithItsCount) {
    const LinkMessage transfer{kMsgServoTransferFailed, {}};
    const LinkMessage angle71{kMsgAngleFailed, {}, {7}};
    const LinkMessage angle72{kMsgAngleFailed, {}, {8}};
    std::vector<LinkMessage> reported(17, transfer);
    reported.push_back({kMsgServosUnconnected, "( 1 2 )"});
    reported.push_back(angle71);
    reported.push_back(angle72);   // same number, other servo: another message
    reported.push_back(transfer);  // not next to the first run: a run of its own

    const std::vector<LinkMessage> en = CollapseRepeatedMessages(reported, Language::English);
    ASSERT_EQ(en.size(), 5u);
    EXPECT_EQ(LinkMessageText(en[0], Language::English),
              "Transfering the Servo Data failed. (×17)");
    EXPECT_EQ(en[1], (LinkMessage{kMsgServosUnconnected, "( 1 2 )"}));
    EXPECT_EQ(en[2], angle71);
    EXPECT_EQ(en[3], angle72);
    EXPECT_EQ(en[4], transfer);

    const std::vector<LinkMessage> ja = CollapseRepeatedMessages(reported, Language::Japanese);
    EXPECT_EQ(LinkMessageText(ja[0], Language::Japanese),
              "サーボデータの転送に失敗しました。 (×17回)");
    EXPECT_TRUE(CollapseRepeatedMessages({}, Language::English).empty());
    EXPECT_EQ(RepeatCountText(1, Language::English), "");
    EXPECT_EQ(RepeatCountText(2, Language::English), " (×2)");
}

TEST(StepFailedMessageTest, ALostPortSaysSoWhateverTheStep) {
    test::ScriptedPort present;
    test::ScriptedPort gone;
    gone.LoseAtWrite(1);
    const std::uint8_t ping[] = {'A', 0};
    gone.Write(ping, 2);
    EXPECT_EQ(StepFailedMessage(&present, kMsgTransferFailed).number, kMsgTransferFailed);
    EXPECT_EQ(StepFailedMessage(nullptr, kMsgServoTransferFailed).number, kMsgServoTransferFailed);
    EXPECT_EQ(StepFailedMessage(&gone, kMsgTransferFailed).number, kMsgRobotLost);
}

// The messages of a failed open of `device` by a user who may not use it: the device has no
// permissions at all, and a test run as root opens it in a child that drops root first (root
// could open anything). Returns the message numbers, or nothing when the child failed.
std::vector<int> OpenFailureMessages(const std::filesystem::path& device, bool asOtherUser) {
    auto run = [&device] {
        RecordingReporter reporter;
        PortNameMap ports;
        ManualClock clock;
        if (OpenRobotPort(device.string(), 115200, 8, kParityNone, ports, clock) == nullptr) {
            ReportOpenFailure(reporter);
        }
        return reporter.MessageNumbers();
    };
    if (!asOtherUser) {
        return run();
    }
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        constexpr uid_t kNobody = 65534;
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0) {
            _exit(2);
        }
        for (int number : run()) {
            const unsigned char byte = static_cast<unsigned char>(number);
            if (write(pipeFds[1], &byte, 1) != 1) {
                _exit(3);
            }
        }
        _exit(0);
    }
    close(pipeFds[1]);
    std::vector<int> numbers;
    unsigned char byte = 0;
    while (read(pipeFds[0], &byte, 1) == 1) {
        numbers.push_back(byte);
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? numbers : std::vector<int>{};
}

TEST(ReportOpenFailure, NamesTheDialoutGroupWhenTheUserMayNotOpenTheDevice) {
    test::ScratchDir dir;
    const std::filesystem::path device = dir.Write("ttyUSB9", "");
    ::chmod(dir.Path().c_str(), 0755);
    ::chmod(device.c_str(), 0);  // nobody but root may open it, not even its owner
    const bool root = geteuid() == 0;
    EXPECT_EQ(OpenFailureMessages(device, root),
              (std::vector<int>{kMsgConnectFailed, kMsgPortPermission}));
    // Any other failure (here: no such device) is message 65 alone.
    EXPECT_EQ(OpenFailureMessages(dir.Path() / "ttyUSB8", false),
              std::vector<int>{kMsgConnectFailed});
    EXPECT_NE(GetUIText(kMsgPortPermission, Language::English).find("dialout"), std::string::npos);
    EXPECT_NE(GetUIText(kMsgPortPermission, Language::Japanese).find("dialout"), std::string::npos);
}

}  // namespace
}  // namespace zqx
