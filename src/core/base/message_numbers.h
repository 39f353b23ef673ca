#pragma once

// The numbers of the message texts (ui_text.h) that the program shows: GetUIText(number) gives
// the text in the chosen language. Callers name a message with one of these constants, never with
// a bare number; a status enum whose values are message numbers takes its values from here.
// Each constant's comment quotes the start of the English text.
//
// Groups, by subject:
//   project and data files             2..27
//   option window                      31, 32
//   settings file and default settings 33..36
//   save and load questions            42..51
//   transfer to the board's flash      55..61, 79
//   robot link and servos              65..78, 81, 84, 111..115
//   new project window                 62..64, 85, 88, 89
//   main window and pose editor        8, 80, 95
//   motion and scenario editing        16, 17, 23..25, 52..54
//   transfer slots                     91..94
//   timeline canvases                  99..106
//   3D model window                    40
//   3D model setting window            98

namespace zqx {

// ---- project and data files ---------------------------------------------------------------

inline constexpr int kMsgLoadProjectFailed = 2;    // "Loading Project Data failed."
inline constexpr int kMsgWriteProjectFailed = 3;   // "Writing Project Data failed."
inline constexpr int kMsgCreateFolderFailed = 4;   // "Creating Project folder at selected ..."
inline constexpr int kMsgFormatError = 7;          // "Format Error!!"
inline constexpr int kMsgLoadPoseFailed = 9;       // "Loading Pose Data failed."
inline constexpr int kMsgSavePoseFailed = 10;      // "Saving Pose Data failed."
inline constexpr int kMsgSaveMotionFailed = 11;    // "Saving Motion Data failed."
inline constexpr int kMsgLoadMotionFailed = 12;    // "The Motion Data cannot be loaded."
inline constexpr int kMsgMotionNotSet = 13;        // "The Motion Data has not be set."
inline constexpr int kMsgMotionPoseMissing = 14;   // "The Pose Data in the Motion Data cannot ..."
inline constexpr int kMsgNoPlayableMotion = 15;    // "There is no playable Motion Data."
inline constexpr int kMsgSaveScenarioFailed = 18;  // "Saving Scenario Data failed."
inline constexpr int kMsgLoadScenarioFailed = 19;  // "The Scenario Data cannot be loaded."
inline constexpr int kMsgNoPlayableScenario = 20;  // "There is no playable Scenario Data."
inline constexpr int kMsgScenarioNotSet = 21;      // "The Scenario Data is not set."
inline constexpr int kMsgScenarioMotionMissing = 22;  // "The Motion Data in the Scenario Data ..."
inline constexpr int kMsgLoadTrimmingFailed = 26;     // "Loading Trimming Data failed."
inline constexpr int kMsgSaveTrimmingFailed = 27;     // "Saving Trimming Data failed."

// ---- option window -------------------------------------------------------------------------

inline constexpr int kMsgInputLength = 31;      // "Input Length."
inline constexpr int kMsgLengthIrregular = 32;  // "Length is irregular.（1-600frame）"

// ---- settings file and default settings ---------------------------------------------------

inline constexpr int kMsgInputDataPath = 33;        // "Input Data Path"
inline constexpr int kMsgThresholdOutOfRange = 34;  // "Capture Threshold is out of available ..."
inline constexpr int kMsgTimeOutOfRange = 35;       // "Time is out of available range. ..."
inline constexpr int kMsgSettingsFileError = 36;    // "Error in Initial Setting file(*.ini). ..."

// ---- 3D model window ---------------------------------------------------------------------

inline constexpr int kMsgRootBoneMissing = 40;  // "The route bone is not found in the model ..."

// ---- save and load questions --------------------------------------------------------------

inline constexpr int kMsgProjectUnderEditing = 42;       // "The Project Data is under editing. ..."
inline constexpr int kMsgPoseUnderEditing = 43;          // "The Pose Data is under editing. ..."
inline constexpr int kMsgMotionPoseUnderEditing = 44;    // "The Pose Data to edit motion is ..."
inline constexpr int kMsgScenarioPoseUnderEditing = 45;  // "The Pose Data to edit scenario is ..."
inline constexpr int kMsgMotionUnderEditing = 47;        // "The Motion Data is under editing. ..."
inline constexpr int kMsgScenarioUnderEditing = 48;  // "The Scenario Data is under editing. ..."
inline constexpr int kMsgLoadDiscardsPose = 49;      // "The Pose Data under editing will be ..."
inline constexpr int kMsgLoadDiscardsMotion = 50;    // "The Motion Data under editing will ..."
inline constexpr int kMsgLoadDiscardsScenario = 51;  // "The Scenario Data under editing ..."

// ---- transfer to the board's flash --------------------------------------------------------

inline constexpr int kMsgTransferDone = 55;             // "Transfering Data is finished ..."
inline constexpr int kMsgTransferFailed = 56;           // "Transfering Data failed."
inline constexpr int kMsgCannotStartTransferTool = 57;  // "Starting the transfer tool failed."
inline constexpr int kMsgMotionNotInSlot = 58;          // "Motion Data in the Scenario Data is ..."
inline constexpr int kMsgHexFailed = 60;                // "Creating the HEX file failed."
inline constexpr int kMsgNoPort = 61;                   // "The COM Port is not selected. ..."
inline constexpr int kMsgNoDataPath = 79;               // "The data path has not be set. ..."

// ---- robot link and servos ----------------------------------------------------------------

inline constexpr int kMsgConnectFailed = 65;        // "Connecting to the robot failed."
inline constexpr int kMsgCommunicationFailed = 67;  // "Communicating with the robot failed."
inline constexpr int kMsgServoTransferFailed = 68;  // "Transfering the Servo Data failed."
inline constexpr int kMsgLedFailed = 69;            // "Transfering the LED Data failed."
inline constexpr int kMsgBuzzerFailed = 70;         // "Transfering the Buzzer Data failed."
inline constexpr int kMsgAngleUnavailable = 71;     // "A servo(ID:%d) in unavailable range ..."
inline constexpr int kMsgAngleFailed = 72;          // "Getting servo angles failed (ID:%d)."
inline constexpr int kMsgIdOverlap = 74;            // "The ID is overlap."
inline constexpr int kMsgSetParamsFailed = 75;      // "Setting the parameter failed."
inline constexpr int kMsgChangeIdFailed = 76;       // "Changing the ID failed."
inline constexpr int kMsgServosUnconnected = 78;    // "Some Servos are unconnected."
inline constexpr int kMsgWrongRobotKind = 81;       // "Kind of the Robot to connect is ..."
inline constexpr int kMsgProjectIdDiffers = 84;     // "Project ID of the loaded project ..."
inline constexpr int kMsgSimulatorProjectOnBoard = 111;  // "Not use this project file for ..."
inline constexpr int kMsgSimulatorProjectLoaded = 112;   // "Use Kalmaris project file, ..."
// The serial device went away during a procedure or a send (not a missing answer).
inline constexpr int kMsgRobotLost = 113;  // "The connection to the robot was lost. ..."
// Follows a message that a procedure reported several times in a row: " (×%d)".
inline constexpr int kMsgRepeatCount = 114;
// Follows message 65 when the user may not open the serial device (EACCES, EPERM).
inline constexpr int kMsgPortPermission = 115;  // "This user may not open the serial port. ..."

// ---- new project window -------------------------------------------------------------------

inline constexpr int kMsgDataPathNotSet = 62;      // "The Data Path is not set."
inline constexpr int kMsgProjectNameNotSet = 63;   // "The Project Name is not set."
inline constexpr int kMsgForbiddenCharacter = 64;  // "Characters that cannot be used are ..."
inline constexpr int kMsgWillYouFormat = 85;       // "Will you Format it?"
inline constexpr int kProjectSettingChangedMessage = 88;  // "The Setting of the Project was ..."
inline constexpr int kMsgCancelData = 89;                 // "\nDo you cancel data?"

// ---- main window and pose editor ----------------------------------------------------------

inline constexpr int kMsgInitPoseQuestion = 8;    // "Initial Pose is set in the Pose Editor. ..."
inline constexpr int kMsgNoEditInTrimming = 80;   // "You cannot edit it in Trimming Mode."
inline constexpr int kCorrectedPoseMessage = 95;  // "Angle or Trque changed by system. ..."

// ---- motion and scenario editing ---------------------------------------------------------

inline constexpr int kMsgMotionsOverlapping = 16;         // "The Motion Data are overlapping. ..."
inline constexpr int kMsgSetPoseInMotionFailed = 17;      // "Setting a Pose Data in the Motion ..."
inline constexpr int kMsgSetMotionInScenarioFailed = 23;  // "Setting a Motion Data in the ..."
inline constexpr int kMsgNoPlayableMotionToAdd = 24;      // "There is no playable Motion Data."
inline constexpr int kMsgMotionWithoutPose = 25;  // "The Pose Data in the Motion Data cannot ..."
inline constexpr int kMsgNoPoseSelected = 52;     // "No Pose Cursor is selected"
inline constexpr int kMsgNoOptionSelected = 53;   // "No Option Bar is selected."
inline constexpr int kMsgNoMotionSelected = 54;   // "No Motion Cursor is selected."

// ---- configuration windows ----------------------------------------------------------------

inline constexpr int kMsgNoServoChecked = 73;        // "No Servo is checked.."
inline constexpr int kMsgNameRegistered = 82;        // "The Name is already registered."
inline constexpr int kMsgNameStartsWithHyphen = 83;  // "Cannot use  '-'"
inline constexpr int kMsgServoTypeDiffers = 86;      // "The type of the Servo of the project ..."
inline constexpr int kMsgServoKindsDiffer = 87;    // "There is a possibility that the setting ..."
inline constexpr int kMsgProjectNeedsFormat = 90;  // "You need to format ZQX-70 because ..."
inline constexpr int kMsgSlotNone = 107;           // "NONE"
inline constexpr int kMsgMotionSlotName = 108;     // "Motion Slot %02d"
inline constexpr int kMsgScenarioSlotName = 109;   // "Scenario Slot %02d"
inline constexpr int kMsgGyroName = 110;           // "Gyro %d"

// ---- transfer slots -----------------------------------------------------------------------

inline constexpr int kMsgReturnPoseRange = 91;    // "Return Pose is from 1 to %d."
inline constexpr int kMsgStartPoseRange = 92;     // "Start Pose is from 2 to %d."
inline constexpr int kMsgStartBeforeReturn = 93;  // "Start Pose must be smaller than Return ..."
inline constexpr int kMsgReturnTimeRange = 94;    // "Return Time is from 0.1 to 10.0 seconds."

// ---- timeline canvases (numbers are raw time steps) -----------------------------------------

inline constexpr int kMsgDrawingFailed = 99;         // "Abnormal processing happened in drawing."
inline constexpr int kMsgTimelineNoAddition = 100;   // "No addition can be made.\nAdditional ..."
inline constexpr int kMsgTimelineAddOvertime = 101;  // "No addition can be made.\nOvertime:%d"
inline constexpr int kMsgTimelineCannotSet = 102;    // "The setup can't be performed.\nSetting ..."
inline constexpr int kMsgTimelineSetOvertime = 103;  // "The setup can't be performed.\nOvertime..."
inline constexpr int kMsgPoseOverlaps = 104;         // "'POSE' overlaps.\nOverlapping Time:%d"
inline constexpr int kMsgOptionOverlaps = 105;       // "'OPTION' overlaps.\nOverlapping Time:..."
inline constexpr int kMsgMotionOverlaps = 106;       // "'MOTION' overlaps.\nOverlapping Time:..."

// ---- 3D model setting window -------------------------------------------------------------

inline constexpr int kMsgReboot3DWindow = 98;  // "you need to reboot ZaziraDavaro after ..."

}  // namespace zqx
