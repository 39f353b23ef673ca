#pragma once

// The caption strings: captions, column titles, tooltips, menu texts, window titles, file
// dialog filters and other short texts of all windows. Each exists twice: the Japanese string
// under number N (101..799) and the English string under N + 1000 (1101..1799). LoadCaption(N)
// gives N or N + 1000 by the language flag (language.h); callers always pass N and name it with a
// constant of namespace `caption` below, never with a bare number. The table keeps the two strings
// of a number in one row, so that a number cannot exist in one language only.
//
// Number ranges (N; the English string is N + 1000). A window that needs captions takes numbers
// from a free range and adds the range here.
//   101..155  main window: pane group boxes, buttons, check boxes, radio buttons and the labels
//             of the motion and scenario info fields. 121..124 and 126 are the run-time
//             button captions (Connect/Disconnect, Synch, Start Trimming); 125 is unused.
//   156..171  pose editor pane of the main window: servo list column titles (156..167), servo
//             property labels (168..169) and the group list's torque column (170); the
//             property fields and the group list reuse the column titles where the texts agree.
//   172..199  free (pose editor pane).
//   201..228  main window tooltips (229..244 free for more).
//   245       "Stop Trimming" (run-time caption of the trimming button).
//   246..247  file names the project's lists refuse (message box bodies).
//   248..252  the motion pane's servo curve strip (its check box, tooltip and notes).
//   253..258  names of the motion and scenario edits in the Edit menu's Undo/Redo items (the
//             button captions name the edits they match: Add Pose, Delete Motion, ...).
//   259       free (main window).
//   260..269  window titles (260 main window).
//   270..279  file tree category names.
//   280..289  file dialog filters (280 project files; pose, motion, scenario and trim file
//             filters of the pose editor and the editing commands belong here).
//   290..299  names of program files that depend on the language (290 manual).
//   300..349  menu titles and items of the main window (File 300.., Project 310..,
//             Windows 320.., Setting 330.., Help 340..342, Edit 343..349).
//   350..359  captions shared by several windows: "Update", "Transfer", "Close", "Cancel", "OK",
//             and the "Yes"/"No" buttons of the message boxes.
//   360..369  the about box.
//   370..399  more shared captions: 370 the unknown servo type, 385..399 list flags, the flash
//             usage bars and the transfer's stages (371..384 free).
//   400..799  the other windows. Taken: 400..409 robot information, 430..433 pick lists,
//             440..449 capture selection, 450..477 servo parameters,
//             480..485 servo ID, 500..512 controller, 540..555 G-sensor, 570..594 gyro,
//             600..628 analog motion, 630..634 groups,
//             650..676 new project, 680..689 default settings, 690..692 option window,
//             710..739 data transfer (with 385..399 of the shared range),
//             740..759 3D model window, 760..776 3D model setting.
//             Suggested blocks: 400..429 robot
//             information,
//             430..449 pick lists and capture selection, 450..479 servo parameter,
//             480..499 servo ID, 500..539 controller, 540..569 G-sensor, 570..599 gyro,
//             600..629 analog motion, 630..649 groups, 650..679 new project,
//             680..709 default settings and options, 710..739 data transfer,
//             740..779 3D windows, 780..789 mirror pose, 790..799 spare.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/base/language.h"

namespace zqx {

namespace caption {

// Offset between a Japanese caption number and its English one.
inline constexpr int kEnglishOffset = 1000;
// Range of the Japanese numbers N.
inline constexpr int kFirst = 101;
inline constexpr int kLast = 799;

// Main window: panes (group boxes).
inline constexpr int kCommunicationGroup = 101;
inline constexpr int kTrimmingGroup = 102;
inline constexpr int kPoseEditorGroup = 103;
inline constexpr int kControlGroup = 104;
inline constexpr int kMotionEditorGroup = 105;
inline constexpr int kScenarioEditorGroup = 106;

// Main window: buttons, check boxes, radio buttons.
inline constexpr int kSaveTrimming = 107;
inline constexpr int kTrimmingTransfer = 108;  // "Trimming Tranfser", spelling as given
inline constexpr int kDeleteFilename = 109;
inline constexpr int kCapture = 110;
inline constexpr int kSelectCapture = 111;
inline constexpr int kCaptureThreshold = 112;  // check box
inline constexpr int kTransmission = 113;
inline constexpr int kInitPose = 114;
inline constexpr int kSavePose = 115;
inline constexpr int kLoadPose = 116;
inline constexpr int kLoadTC = 117;
inline constexpr int kTempSave = 118;
inline constexpr int kTempLoad = 119;
inline constexpr int kTorqueOff = 120;
inline constexpr int kDisconnect = 121;     // fixed
inline constexpr int kConnect = 122;        // fixed
inline constexpr int kSynchOff = 123;       // fixed; shown while synchronised
inline constexpr int kSynchOn = 124;        // fixed; shown while not synchronised
inline constexpr int kStartTrimming = 126;  // fixed
inline constexpr int kTorqueOn = 127;
inline constexpr int kMotionRadio = 128;
inline constexpr int kScenarioRadio = 129;
inline constexpr int kBackgroundColor = 130;  // check box
inline constexpr int kZoomIn = 131;           // motion and scenario zoom buttons
inline constexpr int kZoomOut = 132;
inline constexpr int kAddPose = 133;
inline constexpr int kDeletePose = 134;
inline constexpr int kAddOption = 135;
inline constexpr int kDeleteOption = 136;
inline constexpr int kRunMotion = 137;
inline constexpr int kMakePose = 138;
inline constexpr int kSaveMotion = 139;
inline constexpr int kLoadMotion = 140;
inline constexpr int kMovePosesAltogether = 141;  // check box
inline constexpr int kAddMotion = 142;
inline constexpr int kDeleteMotion = 143;
inline constexpr int kRunScenario = 144;
inline constexpr int kSaveScenario = 145;
inline constexpr int kLoadScenario = 146;
inline constexpr int kMoveMotionsAltogether = 147;  // check box
inline constexpr int kStopTrimming = 245;           // fixed
// Main window: the refusal of a file name the project's lists cannot hold (the save dialogs of
// poses, motions and scenarios, and Load Pose).
inline constexpr int kFileNameCharacters = 246;
inline constexpr int kFileNameTooLong = 247;
// Main window: names of the motion and scenario edits that no button names.
inline constexpr int kEditMovePose = 253;      // a drag, the Time field
inline constexpr int kEditChangePose = 254;    // the Pose combo box
inline constexpr int kEditMoveOption = 255;    // a drag
inline constexpr int kEditOptionLength = 256;  // the Length field
inline constexpr int kEditMoveMotion = 257;    // a drag, the scenario's Time field
inline constexpr int kEditChangeMotion = 258;  // the Motion combo box

// Motion pane: the servo curve strip under the canvas.
inline constexpr int kCurvesCheck = 248;           // the check box that shows the strip
inline constexpr int kTipCurves = 249;             // its tooltip
inline constexpr int kCurvesNoServo = 250;         // the strip's note while no servo is selected
inline constexpr int kCurvesNotPlayable = 251;     // ... while the motion cannot be played
inline constexpr int kCurvesPoseUnreadable = 252;  // before the name of a pose not readable

// Main window: labels of the motion info fields (Pose, Time, Total Time, Option, Length) and of
// the scenario info fields (Motion, Time, Start, Total Time, End).
inline constexpr int kInfoPose = 148;
inline constexpr int kInfoTime = 149;
inline constexpr int kInfoTotalTime = 150;
inline constexpr int kInfoOption = 151;
inline constexpr int kInfoLength = 152;
inline constexpr int kInfoMotion = 153;
inline constexpr int kInfoStart = 154;
inline constexpr int kInfoEnd = 155;

// Main window: tooltips.
inline constexpr int kTipCapture = 201;
inline constexpr int kTipTransmission = 202;
inline constexpr int kTipInitPose = 203;
inline constexpr int kTipSavePose = 204;
inline constexpr int kTipLoadPose = 205;
inline constexpr int kTipTempSave = 206;  // " Save Temp Pose", leading blank as given
inline constexpr int kTipTempLoad = 207;
// "All Servo Torque ON": the tooltip text of the main window's Torque-off button.
inline constexpr int kTipAllServoTorqueOn = 208;
inline constexpr int kTipMotionZoomIn = 209;
inline constexpr int kTipMotionZoomOut = 210;
inline constexpr int kTipAddPose = 211;
inline constexpr int kTipDeletePose = 212;
inline constexpr int kTipAddOption = 213;
inline constexpr int kTipDeleteOption = 214;
inline constexpr int kTipRunMotion = 215;
inline constexpr int kTipMakePose = 216;
inline constexpr int kTipSaveMotion = 217;
inline constexpr int kTipLoadMotion = 218;
inline constexpr int kTipScenarioZoomIn = 219;  // "Zoon In", spelling as given
inline constexpr int kTipScenarioZoomOut = 220;
inline constexpr int kTipAddMotion = 221;
inline constexpr int kTipDeleteMotion = 222;
inline constexpr int kTipRunScenario = 223;
inline constexpr int kTipSaveScenario = 224;
inline constexpr int kTipLoadScenario = 225;
inline constexpr int kTipDeleteFilename = 226;
inline constexpr int kTipSelectCapture = 227;
inline constexpr int kTipLoadTC = 228;

// Pose editor pane: servo list column titles.
inline constexpr int kColumnIndex = 156;
inline constexpr int kColumnName = 157;
inline constexpr int kColumnId = 158;
inline constexpr int kColumnAngle = 159;
inline constexpr int kColumnMaxAngle = 160;
inline constexpr int kColumnMinAngle = 161;
inline constexpr int kColumnDirection = 162;
inline constexpr int kColumnMaxTorque = 163;
inline constexpr int kColumnSlope = 164;   // "Slope CW/CCW"
inline constexpr int kColumnGroup = 165;   // also the group list's first column
inline constexpr int kColumnTorque = 166;  // "Torque ON/OFF", also the property check box
inline constexpr int kColumnUse = 167;     // "Use/Not Use"
// Pose editor pane: servo property labels that are not column titles.
inline constexpr int kComplianceR = 168;
inline constexpr int kComplianceL = 169;
// Pose editor pane: the group list's second column.
inline constexpr int kGroupTorqueColumn = 170;

// Window titles.
inline constexpr int kMainWindowTitle = 260;

// File tree category names.
inline constexpr int kTreePose = 270;
inline constexpr int kTreeMotion = 271;
inline constexpr int kTreeScenario = 272;

// File dialog filters, in the "Name (*.ext)|*.ext|...||" form (the UI turns them into its own
// filter syntax).
inline constexpr int kProjectFileFilter = 280;
inline constexpr int kPoseFileFilter = 281;
inline constexpr int kMotionFileFilter = 282;
inline constexpr int kScenarioFileFilter = 283;
inline constexpr int kTrimmingFileFilter = 284;

// Program files by language: the manual in the program's "doc" folder.
inline constexpr int kManualFile = 290;

// Menus: titles and items.
inline constexpr int kMenuFile = 300;
inline constexpr int kMenuNewProject = 301;
inline constexpr int kMenuLoadProject = 302;
inline constexpr int kMenuSaveProject = 303;
inline constexpr int kMenuRobotProperty = 304;  // "Robot Propaty", spelling as given
inline constexpr int kMenuExit = 305;
inline constexpr int kMenuProject = 310;
inline constexpr int kMenuProjectSetting = 311;
inline constexpr int kMenuGroupSetting = 312;
inline constexpr int kMenuTransferTrimFromFile = 313;
inline constexpr int kMenuSaveTrimToFile = 314;
inline constexpr int kMenuMirrorPose = 315;
inline constexpr int kMenuWindows = 320;
inline constexpr int kMenuServoParameter = 321;
inline constexpr int kMenuAnalogMotion = 322;
inline constexpr int kMenuJyroSetting = 323;  // "Jyro Setting", spelling as given
inline constexpr int kMenuDataTransfer = 324;
inline constexpr int kMenuController = 325;
inline constexpr int kMenuGSensor = 326;
inline constexpr int kMenu3DModel = 327;
inline constexpr int kMenuSetting = 330;
inline constexpr int kMenuDefaultSetting = 331;
inline constexpr int kMenu3DModelSetting = 332;
inline constexpr int kMenuHelp = 340;
inline constexpr int kMenuManual = 341;
inline constexpr int kMenuAbout = 342;
inline constexpr int kMenuEdit = 343;
inline constexpr int kMenuUndo = 344;      // nothing to undo
inline constexpr int kMenuRedo = 345;      // nothing to redo
inline constexpr int kMenuUndoEdit = 346;  // "Undo %s" with the edit's name
inline constexpr int kMenuRedoEdit = 347;  // "Redo %s" with the edit's name

// Captions shared by several windows.
inline constexpr int kUpdate = 350;    // confirm button while no robot is connected
inline constexpr int kTransfer = 351;  // confirm button while a robot is connected
inline constexpr int kClose = 352;
inline constexpr int kCancel = 353;
inline constexpr int kOk = 354;
inline constexpr int kYes = 355;  // buttons of the message boxes' questions
inline constexpr int kNo = 356;

// Shared with the data transfer window's flash usage bars (385..399).
inline constexpr int kOn = 385;  // a flag shown in a list
inline constexpr int kOff = 386;
inline constexpr int kFlashUsageGroup = 387;
inline constexpr int kFlashServoTable = 388;  // the areas of the flash image, in FlashArea order
inline constexpr int kFlashMotionSlots = 389;
inline constexpr int kFlashPoses = 390;
inline constexpr int kFlashGyro = 391;
inline constexpr int kFlashAnalog = 392;
inline constexpr int kFlashScenarios = 393;
inline constexpr int kFlashWhole = 394;
inline constexpr int kFlashBytes = 395;     // "%d bytes used, %d free"
inline constexpr int kFlashNoFit = 396;     // before the text of the slot that does not fit
inline constexpr int kStageWriteHex = 397;  // the transfer's stages, shown while it runs
inline constexpr int kStageSettle = 398;
inline constexpr int kStageProgram = 399;

// The about box (the same texts in both languages).
inline constexpr int kAboutTitle = 360;
inline constexpr int kAboutVersion = 361;  // followed by the program's version number

// More captions shared by several windows.
inline constexpr int kUnknownServoType = 370;  // a servo type the catalogue does not hold

// Robot information window.
inline constexpr int kRobotInfoTitle = 400;
inline constexpr int kInfoCpu = 401;  // "CPU:", shows the board
inline constexpr int kInfoFamily = 402;
inline constexpr int kInfoRom = 403;
inline constexpr int kInfoRam = 404;
inline constexpr int kInfoFirmware = 405;
inline constexpr int kInfoFormat = 406;
inline constexpr int kInfoFrame = 407;
inline constexpr int kInfoVendor = 408;  // "Vender:", spelling as given

// Pick lists "Add Pose" and "Add Motion" (their buttons are the shared "OK" and "Cancel").
inline constexpr int kAddPoseTitle = 430;
inline constexpr int kAddPoseLabel = 431;
inline constexpr int kAddMotionTitle = 432;
inline constexpr int kAddMotionLabel = 433;

// Capture selection window ("Caputure Selection Setting"). Its buttons and its hidden check box
// read the same in both languages.
inline constexpr int kCaptureSelectionTitle = 440;
inline constexpr int kCaptureSelColumnIndex = 441;
inline constexpr int kCaptureSelColumnName = 442;
inline constexpr int kCaptureSelColumnId = 443;
inline constexpr int kCaptureSelColumnAngle = 444;
inline constexpr int kCaptureSelColumnGroup = 445;
inline constexpr int kCaptureSelColumnTorque = 446;
inline constexpr int kCaptureSelUpdate = 447;     // OK
inline constexpr int kCaptureSelClose = 448;      // Cancel
inline constexpr int kCaptureSelThreshold = 449;  // the hidden check box

// Servo parameter window ("Parameter of Servo"); its Update and Close buttons are the shared
// captions. "Speed" and "Change Name" belong to controls the window keeps hidden.
inline constexpr int kServoParamTitle = 450;
inline constexpr int kServoParamColumnId = 451;
inline constexpr int kServoParamColumnStatus = 452;
inline constexpr int kServoParamColumnSystemName = 453;
inline constexpr int kServoParamColumnName = 454;
inline constexpr int kServoParamColumnType = 455;
inline constexpr int kServoParamLineType = 456;
inline constexpr int kServoParamLineVersion = 457;
inline constexpr int kServoParamLineId = 458;
inline constexpr int kServoParamLineBaud = 459;
inline constexpr int kServoParamLineMaxAngle = 460;
inline constexpr int kServoParamLineMinAngle = 461;
inline constexpr int kServoParamLineMarginCw = 462;
inline constexpr int kServoParamLineMarginCcw = 463;
inline constexpr int kServoParamLineSlopeCw = 464;
inline constexpr int kServoParamLineSlopeCcw = 465;
inline constexpr int kServoParamLinePunch = 466;
inline constexpr int kServoParamUnitNone = 467;
inline constexpr int kServoParamUnitKbps = 468;
inline constexpr int kServoParamUnitDegree = 469;
inline constexpr int kServoIdCheck = 470;
inline constexpr int kSearchServo = 471;
inline constexpr int kConfirmOnlySelectedServo = 472;
inline constexpr int kServoParamSpeed = 473;
inline constexpr int kServoParamChangeName = 474;
inline constexpr int kServoParamColumnParameter = 475;
inline constexpr int kServoParamColumnValue = 476;
inline constexpr int kServoParamColumnUnit = 477;

// Servo ID window.
inline constexpr int kServoIdTitle = 480;
inline constexpr int kServoIdGroup = 481;
inline constexpr int kInitializeServoId = 482;
inline constexpr int kLookForFreeServoId = 483;
inline constexpr int kServoIdRegister = 484;
inline constexpr int kServoIdCancel = 485;

// Controller key assignment window ("Controller Setting"). Its buttons are the shared "Update"
// or "Transfer" and "Close"; the choices of the function and mode selectors are its own.
inline constexpr int kControllerTitle = 500;
inline constexpr int kControllerThreshold = 501;  // label, kept hidden
inline constexpr int kControllerExpo = 502;       // label, kept hidden
inline constexpr int kControllerDefault = 503;    // hidden button
inline constexpr int kKeyChoiceNon = 504;
inline constexpr int kKeyChoiceGSensorOnOff = 505;
inline constexpr int kKeyChoiceSoundOnOff = 506;
inline constexpr int kKeyChoiceTorqueOff = 507;
inline constexpr int kKeyChoiceStart = 508;
inline constexpr int kKeyChoiceMoving = 509;
inline constexpr int kKeyChoiceAnalog = 510;
inline constexpr int kKeyChoiceGSensor = 511;  // last choice of the slot selectors
inline constexpr int kControllerModel = 512;   // tooltip of the model list

// G-sensor window ("G-Sensor Setting"; its buttons are the shared "Update"/"Transfer" and
// "Close").
inline constexpr int kGSensorTitle = 540;
inline constexpr int kGSensorGroup = 541;
inline constexpr int kGSensorDirection1 = 542;  // "Direction 1" .. "Direction 5": 542..546
inline constexpr int kGSensorGx = 547;          // column headers
inline constexpr int kGSensorGy = 548;
inline constexpr int kGSensorGz = 549;
inline constexpr int kGSensorTime = 550;
inline constexpr int kGSensorAssign = 551;
inline constexpr int kGSensorAxisX = 552;  // axis labels of the picture
inline constexpr int kGSensorAxisY = 553;
inline constexpr int kGSensorAxisZ = 554;
inline constexpr int kGSensorPicture = 555;  // the picture's accessible name

// Gyro window ("Jyro Setting"). Apart from its title, the window reads the same in both
// languages.
inline constexpr int kGyroTitle = 570;
inline constexpr int kGyroTypeList = 571;  // the gyro list's label
inline constexpr int kGyroColumnIndex = 572;
inline constexpr int kGyroColumnName = 573;  // also the name field's label
inline constexpr int kGyroColumnLow = 574;
inline constexpr int kGyroColumnNoise = 575;
inline constexpr int kGyroColumnType = 576;
inline constexpr int kGyroColumnValue = 577;  // also the value field's label
inline constexpr int kGyroLowFilter = 578;
inline constexpr int kGyroNoiseFilter = 579;
inline constexpr int kGyroMaximumValue = 580;      // radio button and type column text
inline constexpr int kGyroQuantityOfChange = 581;  // radio button and type column text
inline constexpr int kGyroCorrectionType = 582;    // the radio pair's group
inline constexpr int kGyroRegister = 583;
inline constexpr int kGyroContents = 584;  // the servo list's label
inline constexpr int kGyroColumnId = 585;
inline constexpr int kGyroColumnPart = 586;
inline constexpr int kGyroColumnKind = 587;
inline constexpr int kGyroXPlus = 588;  // columns and fields of the four corrections
inline constexpr int kGyroXMinus = 589;
inline constexpr int kGyroZPlus = 590;
inline constexpr int kGyroZMinus = 591;
inline constexpr int kGyroInitialise = 592;
inline constexpr int kGyroUpdate = 593;
inline constexpr int kGyroClose = 594;

// Real-time analog motion window (its bottom buttons are the shared "Update" and "Cancel").
inline constexpr int kAnalogTitle = 600;
inline constexpr int kAnalogDefaultName = 601;  // the name of pattern 0
inline constexpr int kAnalogTypeName = 602;     // default names: "<this> <number>"
inline constexpr int kAnalogChangeName = 603;
inline constexpr int kAnalogCopyPattern = 604;
inline constexpr int kAnalogOrigin = 605;
inline constexpr int kAnalogCopyTo = 606;
inline constexpr int kAnalogCopy = 607;
inline constexpr int kAnalogColumnName = 608;
inline constexpr int kAnalogColumnId = 609;
inline constexpr int kAnalogColumnDirection = 610;
inline constexpr int kAnalogUp = 611;  // columns, check boxes, Copy Contents lists
inline constexpr int kAnalogDown = 612;
inline constexpr int kAnalogLeft = 613;   // also the Left value field
inline constexpr int kAnalogRight = 614;  // also the Right value field
inline constexpr int kAnalogValueGroup = 615;
inline constexpr int kAnalogUpward = 616;
inline constexpr int kAnalogDownward = 617;
inline constexpr int kAnalogRegister = 618;
inline constexpr int kAnalogLoadReset = 619;
inline constexpr int kAnalogLoadPose = 620;
inline constexpr int kAnalogReset = 621;
inline constexpr int kAnalogCopyContents = 622;
inline constexpr int kAnalogReverse = 623;
inline constexpr int kAnalogResetQuestion = 624;
inline constexpr int kAnalogCopyQuestion = 625;
inline constexpr int kAnalogDirectionP = 626;  // direction column: rotation 0, 1, other
inline constexpr int kAnalogDirectionN = 627;
inline constexpr int kAnalogDirectionUnknown = 628;

// Group window (its bottom buttons are the shared "Update" and "Close").
inline constexpr int kGroupTitle = 630;
inline constexpr int kGroupBox = 631;
inline constexpr int kGroupName = 632;
inline constexpr int kGroupAdd = 633;
inline constexpr int kGroupDelete = 634;

// New project window (its title is message 96 or 97).
inline constexpr int kNewDataPath = 650;
inline constexpr int kNewRefer = 651;
inline constexpr int kNewProjectName = 652;
inline constexpr int kNewServoCount = 653;  // "Number of Servo"
inline constexpr int kNewBaudRate = 654;
inline constexpr int kNewColumnIndex = 655;
inline constexpr int kNewColumnName = 656;
inline constexpr int kNewColumnId = 657;
inline constexpr int kNewColumnDirection = 658;
inline constexpr int kNewColumnMaxAngle = 659;
inline constexpr int kNewColumnMinAngle = 660;
inline constexpr int kNewColumnInitAngle = 661;
inline constexpr int kNewColumnServoType = 662;
inline constexpr int kNewColumnPunch = 663;
inline constexpr int kNewColumnUseServo = 664;  // also the "Use Servo" check box
inline constexpr int kNewServoGroup = 665;      // servo setting group box
inline constexpr int kNewType = 666;
inline constexpr int kNewReverse = 667;
inline constexpr int kNewRegister = 668;
inline constexpr int kNewMake = 669;
inline constexpr int kNewFormat = 670;  // "Format ZQX-70"
inline constexpr int kNewInitializeTrimming = 671;
inline constexpr int kNewUseDefaultParameter = 672;
inline constexpr int kChooseProjectFolder = 673;  // title of the folder chooser
inline constexpr int kServoIdError = 674;         // message box text of a duplicate id at format
inline constexpr int kNewStatus = 675;            // label of the status line
inline constexpr int kNewServoList = 676;         // label above the servo list

// Default settings window.
inline constexpr int kDefaultSettingTitle = 680;
inline constexpr int kComPortGroup = 681;  // "COM Port and Baud Rate"
inline constexpr int kComPort = 682;
inline constexpr int kComBaudRate = 683;
inline constexpr int kCaptureSettingGroup = 684;
inline constexpr int kCaptureThresholdLabel = 685;
inline constexpr int kServoMovementGroup = 686;
inline constexpr int kServoMovingTime = 687;  // "Servo Moving Time Setting"
inline constexpr int kDataFileFolderGroup = 688;

// Option window "Add Option" (its buttons are the shared "Update" and "Cancel").
inline constexpr int kAddOptionTitle = 690;
inline constexpr int kAddOptionLabel = 691;
inline constexpr int kAddOptionLength = 692;

// Data transfer window.
inline constexpr int kTransferTitle = 710;  // "Deta Transfer Setting", spelling as given
inline constexpr int kTransferColSlot = 711;
inline constexpr int kTransferColMotionName = 712;  // "Motion NameE", spelling as given
inline constexpr int kTransferColController = 713;
inline constexpr int kTransferColGSensor = 714;  // also the two "G-Sensor" check boxes
inline constexpr int kTransferColGSensorSetting = 715;
inline constexpr int kTransferColReturnPose = 716;  // also the "Return Pose" field's label
inline constexpr int kTransferColStartPose = 717;   // also the "Start Pose" field's label
inline constexpr int kTransferColTime = 718;
inline constexpr int kTransferColAnalog = 719;
inline constexpr int kTransferColTimeLink = 720;   // also the "Time Link" check box
inline constexpr int kTransferColAngleLink = 721;  // also the "Angle Link" check box
inline constexpr int kTransferColInitAngleLink = 722;
inline constexpr int kTransferColGyro = 723;
inline constexpr int kTransferColScenarioName = 724;
inline constexpr int kTransferColRepeat = 725;
inline constexpr int kTransferColNextScenario = 726;
inline constexpr int kTransferPoseCount = 727;  // "Number of Poses"
inline constexpr int kTransferReturnTime = 728;
inline constexpr int kTransferLess10 = 729;   // beside Return Time
inline constexpr int kTransferNonLoop = 730;  // beside Return Pose
inline constexpr int kTransferAnalogPattern = 731;
inline constexpr int kTransferInitialAngleLink = 732;
inline constexpr int kTransferGyroPattern = 733;
inline constexpr int kTransferRegister = 734;
inline constexpr int kTransferDelete = 735;
inline constexpr int kTransferRepeatCount = 736;
inline constexpr int kTransferInfinite = 737;   // "Inf" of the repeat count
inline constexpr int kTransferNoNext = 738;     // "None" of the next scenario
inline constexpr int kTransferDirection = 739;  // "Direction %d": a G-sensor event

// 3D model window.
inline constexpr int k3DWindowTitle = 740;   // before a model is loaded
inline constexpr int k3DDisplayTitle = 741;  // "3D Dislay", spelling as given
inline constexpr int k3DTitleFormat = 742;   // "%s : %s": 741 and the model name
inline constexpr int k3DViewFront = 743;     // the six view buttons, 1..6
inline constexpr int k3DViewRight = 744;
inline constexpr int k3DViewLeft = 745;
inline constexpr int k3DViewTop = 746;
inline constexpr int k3DViewBottom = 747;
inline constexpr int k3DViewBack = 748;
inline constexpr int k3DViewFrontTip = 749;  // their tooltips, in the same order
inline constexpr int k3DViewRightTip = 750;
inline constexpr int k3DViewLeftTip = 751;
inline constexpr int k3DViewTopTip = 752;
inline constexpr int k3DViewBottomTip = 753;
inline constexpr int k3DViewBackTip = 754;
inline constexpr int k3DWireFrame = 755;  // check box
inline constexpr int k3DWireFrameTip = 756;
inline constexpr int k3DBoneMissing = 757;  // "...[%s]" with the frame name (a message body)
inline constexpr int k3DNoOpenGL = 758;     // shown instead of the model without OpenGL

// 3D model setting window.
inline constexpr int k3DSetupTitle = 760;
inline constexpr int k3DSetupColModelName = 761;
inline constexpr int k3DSetupColDetail = 762;  // both lists' second column
inline constexpr int k3DSetupColServoId = 763;
inline constexpr int k3DSetupRotateSpeed = 764;
inline constexpr int k3DSetupMoveSpeed = 765;
inline constexpr int k3DSetupZoomSpeed = 766;
inline constexpr int k3DSetupReverse = 767;
inline constexpr int k3DSetupLeftButton = 768;
inline constexpr int k3DSetupRightButton = 769;
inline constexpr int k3DSetupBothButtons = 770;
inline constexpr int k3DSetupForemost = 771;
inline constexpr int k3DSetupDisplayOnOff = 772;
inline constexpr int k3DSetupModelGroup = 773;
inline constexpr int k3DSetupMouseGroup = 774;
inline constexpr int k3DSetupSpeed = 775;   // column heading over the sliders
inline constexpr int k3DSetupButton = 776;  // column heading over the button choices

// Mirror pose window.
inline constexpr int kMirrorTitle = 780;
inline constexpr int kMirrorNote = 781;
inline constexpr int kMirrorColumnServo = 782;
inline constexpr int kMirrorColumnDirection = 783;
inline constexpr int kMirrorColumnPartner = 784;
inline constexpr int kMirrorColumnAngle = 785;
inline constexpr int kMirrorSingle = 786;  // the partner choice of a single servo
inline constexpr int kMirrorKeep = 787;
inline constexpr int kMirrorNegate = 788;
inline constexpr int kMirrorTake = 789;
inline constexpr int kMirrorTakeNegated = 790;

}  // namespace caption

struct CaptionRow {
    int number;  // N, the Japanese number; the English string is number N + 1000
    std::string_view japanese;
    std::string_view english;
};

// The whole caption table (for tests and tools), ordered by number.
std::span<const CaptionRow> CaptionTable();

// The string stored under `id`: a Japanese string for
// id = N, the English one for id = N + 1000; nullopt when there is none.
std::optional<std::string_view> FindCaptionString(int id);

// Caption N in `language` (N when Japanese, N + 1000 when English). N outside 101..799, or a
// number not in the table, gives an empty string.
std::string LoadCaption(int n, Language language);
// The same in the current language (UILanguage()).
std::string LoadCaption(int n);

}  // namespace zqx
