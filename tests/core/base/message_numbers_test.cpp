/*
 * Checks that each named message-number constant selects the row of the text table whose English
 * text it is meant to show, and that no two constants share a number. Each constant is looked up
 * with GetUIText in English, and the row is compared only by its start, so text after the listed
 * prefix can change without failing the test. A single set collects the numbers across the whole
 * list, which is how a constant reused under a second name is caught.
 */
#include "core/base/message_numbers.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/base/ui_text.h"

namespace zqx {
namespace {

// Every named message number with the start of its English text: a constant that points at the
// wrong row of the text table shows the user another message than the code means.
TEST(MessageNumbersTest, EachNameLeadsToItsTextAndNoNumberHasTwoNames) {
    // Pairs a constant's value with the text its row must begin with.
    struct Case {
        int number;
        const char* english;  // the start of the text
    };
    // Texts with %d are the raw rows, because GetUIText returns them unformatted.
    // kMsgNoPlayableMotionToAdd and kMsgNoPlayableMotion share their listed prefix, and so do
    // kMsgMotionWithoutPose and kMsgMotionPoseMissing. The prefix check alone cannot tell these
    // apart, so only the duplicate check keeps each pair on two separate rows.
    const Case cases[] = {
        {kMsgLoadProjectFailed, "Loading Project Data failed."},
        {kMsgWriteProjectFailed, "Writing Project Data failed."},
        {kMsgCreateFolderFailed, "Creating Project folder"},
        {kMsgFormatError, "Format Error!!"},
        {kMsgInitPoseQuestion, "Initial Pose is set in the Pose Editor."},
        {kMsgLoadPoseFailed, "Loading Pose Data failed."},
        {kMsgSavePoseFailed, "Saving Pose Data failed."},
        {kMsgSaveMotionFailed, "Saving Motion Data failed."},
        {kMsgLoadMotionFailed, "The Motion Data cannot be loaded."},
        {kMsgMotionNotSet, "The Motion Data has not be set."},
        {kMsgMotionPoseMissing, "The Pose Data in the Motion Data cannot be found."},
        {kMsgNoPlayableMotion, "There is no playable Motion Data."},
        {kMsgSaveScenarioFailed, "Saving Scenario Data failed."},
        {kMsgLoadScenarioFailed, "The Scenario Data cannot be loaded."},
        {kMsgNoPlayableScenario, "There is no playable Scenario Data."},
        {kMsgScenarioNotSet, "The Scenario Data is not set."},
        {kMsgScenarioMotionMissing, "The Motion Data in the Scenario Data cannot be found."},
        {kMsgLoadTrimmingFailed, "Loading Trimming Data failed."},
        {kMsgSaveTrimmingFailed, "Saving Trimming Data failed."},
        {kMsgInputLength, "Input Length."},
        {kMsgLengthIrregular, "Length is irregular.（1-600frame）"},
        {kMsgInputDataPath, "Input Data Path"},
        {kMsgThresholdOutOfRange, "Capture Threshold is out of available range."},
        {kMsgTimeOutOfRange, "Time is out of available range."},
        {kMsgSettingsFileError, "Error in Initial Setting file(*.ini)."},
        {kMsgProjectUnderEditing, "The Project Data is under editing."},
        {kMsgPoseUnderEditing, "The Pose Data is under editing."},
        {kMsgMotionPoseUnderEditing, "The Pose Data to edit motion is under editing."},
        {kMsgScenarioPoseUnderEditing, "The Pose Data to edit scenario is under editing."},
        {kMsgMotionUnderEditing, "The Motion Data is under editing."},
        {kMsgScenarioUnderEditing, "The Scenario Data is under editing."},
        {kMsgLoadDiscardsPose, "The Pose Data under editing will be deleted"},
        {kMsgLoadDiscardsMotion, "The Motion Data under editing will be deleted"},
        {kMsgLoadDiscardsScenario, "The Scenario Data under editing will be deleted"},
        {kMsgTransferDone, "Transfering Data is finished successfully."},
        {kMsgTransferFailed, "Transfering Data failed."},
        {kMsgCannotStartTransferTool, "Starting the transfer tool failed."},
        {kMsgMotionNotInSlot, "Motion Data in the Scenario Data is not set in the motion slot."},
        {kMsgHexFailed, "Creating the HEX file failed."},
        {kMsgNoPort, "The COM Port is not selected."},
        {kMsgNoDataPath, "The data path has not be set."},
        {kMsgConnectFailed, "Connecting to the robot failed."},
        {kMsgCommunicationFailed, "Communicating with the robot failed."},
        {kMsgServoTransferFailed, "Transfering the Servo Data failed."},
        {kMsgLedFailed, "Transfering the LED Data failed."},
        {kMsgBuzzerFailed, "Transfering the Buzzer Data failed."},
        {kMsgAngleUnavailable, "A servo(ID:%d) in unavailable range is detected."},
        {kMsgAngleFailed, "Getting servo angles failed (ID:%d)."},
        {kMsgIdOverlap, "The ID is overlap."},
        {kMsgSetParamsFailed, "Setting the parameter failed."},
        {kMsgChangeIdFailed, "Changing the ID failed."},
        {kMsgServosUnconnected, "Some Servos are unconnected."},
        {kMsgWrongRobotKind, "Kind of the Robot to connect is different."},
        {kMsgProjectIdDiffers, "Project ID of the loaded project is different"},
        {kMsgSimulatorProjectOnBoard, "Not use this project file"},
        {kMsgSimulatorProjectLoaded, "Use Kalmaris project file"},
        {kMsgDataPathNotSet, "The Data Path is not set."},
        {kMsgProjectNameNotSet, "The Project Name is not set."},
        {kMsgForbiddenCharacter, "Characters that cannot be used are included"},
        {kMsgWillYouFormat, "Will you Format it?"},
        {kProjectSettingChangedMessage, "The Setting of the Project was changed."},
        {kMsgCancelData, "\nDo you cancel data?"},
        {kMsgMotionsOverlapping, "The Motion Data are overlapping.\nOverlapping time:%d"},
        {kMsgSetPoseInMotionFailed, "Setting a Pose Data in the Motion failed."},
        {kMsgSetMotionInScenarioFailed, "Setting a Motion Data in the Scenario failed."},
        {kMsgNoPlayableMotionToAdd, "There is no playable Motion Data."},
        {kMsgMotionWithoutPose, "The Pose Data in the Motion Data cannot be found."},
        {kMsgNoPoseSelected, "No Pose Cursor is selected"},
        {kMsgNoOptionSelected, "No Option Bar is selected."},
        {kMsgNoMotionSelected, "No Motion Cursor is selected."},
        {kMsgNoEditInTrimming, "You cannot edit it in Trimming Mode."},
        {kCorrectedPoseMessage, "Angle or Trque changed by system."},
        {kMsgReturnPoseRange, "Return Pose is from 1 to %d."},
        {kMsgStartPoseRange, "Start Pose is from 2 to %d."},
        {kMsgStartBeforeReturn, "Start Pose must be smaller than Return Pose."},
        {kMsgReturnTimeRange, "Return Time is from 0.1 to 10.0 seconds."},
    };
    // Holds every number checked so far, so a repeat is caught wherever it appears in the list.
    std::set<int> seen;
    for (const Case& c : cases) {
        // The language is given explicitly, so the result does not depend on the process-wide
        // language setting.
        const std::string text = GetUIText(c.number, Language::English);
        // rfind with start position 0 only tries a match at the very beginning, so it returns 0
        // exactly when the text starts with the expected prefix. Any other result, npos included,
        // fails. For example, "Format Error!!..." searched for "Format Error!!" gives 0.
        EXPECT_EQ(text.rfind(c.english, 0), 0u) << c.number << ": " << text;
        // insert reports false in .second when the number is already in the set, which means two
        // constants in this list carry the same value.
        EXPECT_TRUE(seen.insert(c.number).second) << c.number << " has two names";
    }
}

}  // namespace
}  // namespace zqx
