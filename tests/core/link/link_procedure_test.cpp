#include "core/link/link_procedure.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/base/message_numbers.h"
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

}  // namespace
}  // namespace zqx
