/*
 * Keeps every caption as one constexpr row that pairs a number N with its Japanese and English
 * text, and answers all lookups from that one table. A compile-time check rejects the table unless
 * the numbers rise strictly within kFirst..kLast and both strings of each row are non-empty, so a
 * bad edit to the table stops the build instead of showing up at run time. FindRow is the one
 * search that all the public functions share: FindCaptionString turns an id into N or into N +
 * kEnglishOffset and picks the matching column, and LoadCaption picks a column by language and
 * copies it out. The row strings are views of string literals inside an array of static storage,
 * so the span and the string_views handed out stay valid for the whole run of the program.
 */
#include "core/base/captions.h"

namespace zqx {

namespace {

using namespace caption;

// The program's caption texts, English kept word for word (odd spellings and the leading blank
// of " Save Temp Pose" included). Kept ordered by number. A plain array: deducing a std::array
// from this many rows goes past the nesting limit of some compilers.
constexpr CaptionRow kTable[] = {
    // Main window: panes.
    CaptionRow{kCommunicationGroup, "通信", "Communication"},
    CaptionRow{kTrimmingGroup, "トリミング", "Trimming"},
    CaptionRow{kPoseEditorGroup, "ポーズエディタ", "Pose Editor"},
    CaptionRow{kControlGroup, "コントロール", "Control"},
    CaptionRow{kMotionEditorGroup, "モーションエディタ", "Motion Editor"},
    CaptionRow{kScenarioEditorGroup, "シナリオエディタ", "Scenario Editor"},
    // Main window: buttons, check boxes, radio buttons.
    CaptionRow{kSaveTrimming, "トリミング保存", "Save Trimming"},
    CaptionRow{kTrimmingTransfer, "トリミング転送", "Trimming Tranfser"},
    CaptionRow{kDeleteFilename, "ファイル名削除", "Delete Filename"},
    CaptionRow{kCapture, "キャプチャ", "Capture"},
    CaptionRow{kSelectCapture, "選択キャプチャ", "Select Capture"},
    CaptionRow{kCaptureThreshold, "キャプチャしきい値", "Capture Threshold"},
    CaptionRow{kTransmission, "送信", "Transmission"},
    CaptionRow{kInitPose, "初期ポーズ", "Init Pose"},
    CaptionRow{kSavePose, "ポーズ保存", "Save Pose"},
    CaptionRow{kLoadPose, "ポーズ読込", "Load Pose"},
    CaptionRow{kLoadTC, "TC読込", "Load TC"},
    CaptionRow{kTempSave, "一時保存", "Temp. Save"},
    CaptionRow{kTempLoad, "一時読込", "Temp. Load"},
    CaptionRow{kTorqueOff, "トルクOFF", "Torque-off"},
    CaptionRow{kDisconnect, "切断", "Disconnect"},
    CaptionRow{kConnect, "接続", "Connect"},
    CaptionRow{kSynchOff, "同期 OFF", "Synch OFF"},
    CaptionRow{kSynchOn, "同期 ON", "Synch ON"},
    CaptionRow{kStartTrimming, "トリミング開始", "Start Trimming"},
    CaptionRow{kTorqueOn, "トルクON", "Torque-on"},
    CaptionRow{kMotionRadio, "モーション", "Motion"},
    CaptionRow{kScenarioRadio, "シナリオ", "Scenario"},
    CaptionRow{kBackgroundColor, "背景色", "Background Color"},
    CaptionRow{kZoomIn, "+", "+"},
    CaptionRow{kZoomOut, "-", "-"},
    CaptionRow{kAddPose, "ポーズ追加", "Add Pose"},
    CaptionRow{kDeletePose, "ポーズ削除", "Delete Pose"},
    CaptionRow{kAddOption, "オプション追加", "Add Option"},
    CaptionRow{kDeleteOption, "オプション削除", "Delete Option"},
    CaptionRow{kRunMotion, "モーション実行", "Run Motion"},
    CaptionRow{kMakePose, "ポーズ作成", "Make Pose"},
    CaptionRow{kSaveMotion, "モーション保存", "Save Motion"},
    CaptionRow{kLoadMotion, "モーション読込", "Load Motion"},
    CaptionRow{kMovePosesAltogether, "ポーズをまとめて移動", "Move Poses altogether"},
    CaptionRow{kAddMotion, "モーション追加", "Add Motion"},
    CaptionRow{kDeleteMotion, "モーション削除", "Delete Motion"},
    CaptionRow{kRunScenario, "シナリオ実行", "Run Scenario"},
    CaptionRow{kSaveScenario, "シナリオ保存", "Save Scenario"},
    CaptionRow{kLoadScenario, "シナリオ読込", "Load Scenario"},
    CaptionRow{kMoveMotionsAltogether, "モーションをまとめて移動", "Move Motions altogether"},
    // Main window: info field labels.
    CaptionRow{kInfoPose, "ポーズ", "Pose"},
    CaptionRow{kInfoTime, "時間", "Time"},
    CaptionRow{kInfoTotalTime, "総時間", "Total Time"},
    CaptionRow{kInfoOption, "オプション", "Option"},
    CaptionRow{kInfoLength, "長さ", "Length"},
    CaptionRow{kInfoMotion, "モーション", "Motion"},
    CaptionRow{kInfoStart, "開始", "Start"},
    CaptionRow{kInfoEnd, "終了", "End"},
    // Pose editor pane: servo list columns and property labels.
    CaptionRow{kColumnIndex, "INDEX", "INDEX"},
    CaptionRow{kColumnName, "名前", "Name"},
    CaptionRow{kColumnId, "ID", "ID"},
    CaptionRow{kColumnAngle, "角度", "Angle"},
    CaptionRow{kColumnMaxAngle, "最大角度", "Max. Angle"},
    CaptionRow{kColumnMinAngle, "最小角度", "Min. Angle"},
    CaptionRow{kColumnDirection, "方向", "Direction"},
    CaptionRow{kColumnMaxTorque, "最大トルク", "Max. Torque"},
    CaptionRow{kColumnSlope, "スロープ CW/CCW", "Slope CW/CCW"},
    CaptionRow{kColumnGroup, "グループ", "Group"},
    CaptionRow{kColumnTorque, "トルク ON/OFF", "Torque ON/OFF"},
    CaptionRow{kColumnUse, "使用/不使用", "Use/Not Use"},
    CaptionRow{kComplianceR, "コンプライアンス R", "Compliance R"},
    CaptionRow{kComplianceL, "コンプライアンス L", "Compliance L"},
    CaptionRow{kGroupTorqueColumn, "トルク", "Torque"},
    // Main window: tooltips.
    CaptionRow{kTipCapture, "サーボ角度をキャプチャ", "Capture Servo Angle"},
    CaptionRow{kTipTransmission, "ポーズを送信", "Transfer Pose"},
    CaptionRow{kTipInitPose, "初期ポーズ", "Init Pose"},
    CaptionRow{kTipSavePose, "ポーズを保存", "Save Pose"},
    CaptionRow{kTipLoadPose, "ポーズを読み込み", "Load Pose"},
    CaptionRow{kTipTempSave, "ポーズを一時保存", " Save Temp Pose"},
    CaptionRow{kTipTempLoad, "一時保存したポーズを読み込み", "Load Temp Pose"},
    CaptionRow{kTipAllServoTorqueOn, "全サーボ トルクON", "All Servo Torque ON"},
    CaptionRow{kTipMotionZoomIn, "拡大", "Zoom In"},
    CaptionRow{kTipMotionZoomOut, "縮小", "Zoom Out"},
    CaptionRow{kTipAddPose, "カーソル位置にポーズを挿入", "Insert Pose At Cursor"},
    CaptionRow{kTipDeletePose, "ポーズを削除", "Delete Pose"},
    CaptionRow{kTipAddOption, "カーソル位置にLED/ブザーを挿入", "Insert LED/Buzzer At Cursor"},
    CaptionRow{kTipDeleteOption, "LED/ブザーを削除", "Delete LED/Buzzer"},
    CaptionRow{kTipRunMotion, "ロボットでモーションを再生", "Play Motion At Robot"},
    CaptionRow{kTipMakePose, "作成", "Make"},
    CaptionRow{kTipSaveMotion, "モーションを保存", "Save Motion"},
    CaptionRow{kTipLoadMotion, "モーションを読み込み", "Load Motion"},
    CaptionRow{kTipScenarioZoomIn, "拡大", "Zoon In"},
    CaptionRow{kTipScenarioZoomOut, "縮小", "Zoom Out"},
    CaptionRow{kTipAddMotion, "カーソル位置にモーションを挿入", "Insert Motion At Cursor"},
    CaptionRow{kTipDeleteMotion, "モーションを削除", "Delete Motion"},
    CaptionRow{kTipRunScenario, "シナリオを実行", "Run Scenario"},
    CaptionRow{kTipSaveScenario, "シナリオを保存", "Save Scenario"},
    CaptionRow{kTipLoadScenario, "シナリオを読み込み", "Load Scenario"},
    CaptionRow{kTipDeleteFilename, "ファイル名の削除", "Deletion of File Name"},
    CaptionRow{kTipSelectCapture, "選択したサーボをキャプチャ", "Capture Selection Servo"},
    CaptionRow{kTipLoadTC, "トルクとコンプライアンススロープを読み込み",
               "Load Torque&Compliance Slope"},
    // Main window: run-time button caption with a fixed number.
    CaptionRow{kStopTrimming, "トリミング終了", "Stop Trimming"},
    // Main window: file names the project's lists refuse.
    CaptionRow{kFileNameCharacters,
               "ファイル名にカンマ（,）、改行、フォルダの区切り文字（\\ と /）は使えません。\n"
               "別の名前を付けてください。",
               "A file name cannot hold a comma, a line break or a folder separator (\\ or /).\n"
               "Choose another name."},
    CaptionRow{kFileNameTooLong,
               "ファイル名が長すぎます（255バイトまで）。\n別の名前を付けてください。",
               "The file name is too long (at most 255 bytes).\nChoose another name."},
    // Motion pane: the servo curve strip.
    CaptionRow{kCurvesCheck, "カーブ", "Curves"},
    CaptionRow{kTipCurves, "選択したサーボの角度をカーブで表示",
               "Show Selected Servo Angles As Curves"},
    CaptionRow{kCurvesNoServo, "サーボリストでサーボを選択してください",
               "Select servos in the servo list."},
    CaptionRow{kCurvesNotPlayable, "再生できるモーションがありません", "No playable motion."},
    CaptionRow{kCurvesPoseUnreadable, "読み込めないポーズ:", "Pose not readable:"},
    // Main window: names of edits.
    CaptionRow{kEditMovePose, "ポーズ移動", "Move Pose"},
    CaptionRow{kEditChangePose, "ポーズ変更", "Change Pose"},
    CaptionRow{kEditMoveOption, "オプション移動", "Move Option"},
    CaptionRow{kEditOptionLength, "オプション長さ変更", "Change Option Length"},
    CaptionRow{kEditMoveMotion, "モーション移動", "Move Motion"},
    CaptionRow{kEditChangeMotion, "モーション変更", "Change Motion"},
    // Window titles.
    CaptionRow{kMainWindowTitle, "モーションエディタ ZQX-70用", "Motion Editor for ZQX70"},
    // File tree.
    CaptionRow{kTreePose, "ﾎﾟｰｽﾞ", "POSE"},
    CaptionRow{kTreeMotion, "ﾓｰｼｮﾝ", "MOTION"},
    CaptionRow{kTreeScenario, "ｼﾅﾘｵ", "SCENARIO"},
    // File dialog filters.
    CaptionRow{kProjectFileFilter,
               "プロジェクトファイル (*.prj)|*.prj|すべてのファイル (*.*)|*.*||",
               "Project File (*.prj)|*.prj|All files (*.*)|*.*||"},
    CaptionRow{kPoseFileFilter, "ポーズデータファイル (*.pos)|*.pos|すべてのファイル (*.*)|*.*||",
               "Pose Data File (*.pos)|*.pos|All files (*.*)|*.*||"},
    CaptionRow{kMotionFileFilter,
               "モーションデータファイル (*.mtn)|*.mtn|すべてのファイル (*.*)|*.*||",
               "Motion Data File (*.mtn)|*.mtn|All files (*.*)|*.*||"},
    CaptionRow{kScenarioFileFilter,
               "シナリオデータファイル (*.sce)|*.sce|すべてのファイル (*.*)|*.*||",
               "Scenario Data File (*.sce)|*.sce|All files (*.*)|*.*||"},
    CaptionRow{kTrimmingFileFilter,
               "トリミングデータファイル (*.trm)|*.trm|すべてのファイル (*.*)|*.*||",
               "Trimming Data File (*.trm)|*.trm|All files (*.*)|*.*||"},
    // Program files.
    CaptionRow{kManualFile, "ZQX-70ME_取扱説明書.pdf", "ZQX-70ME_EN_manual.pdf"},
    // Menus.
    CaptionRow{kMenuFile, "ファイル", "File"},
    CaptionRow{kMenuNewProject, "新規プロジェクト", "New Project"},
    CaptionRow{kMenuLoadProject, "プロジェクトを開く", "Load Project"},
    CaptionRow{kMenuSaveProject, "プロジェクトを保存", "Save Project"},
    CaptionRow{kMenuRobotProperty, "ロボットプロパティ", "Robot Propaty"},
    CaptionRow{kMenuExit, "終了", "Exit"},
    CaptionRow{kMenuProject, "プロジェクト", "Project"},
    CaptionRow{kMenuProjectSetting, "プロジェクト設定", "Project Setting"},
    CaptionRow{kMenuGroupSetting, "グループ設定", "Group Setting"},
    CaptionRow{kMenuTransferTrimFromFile, "ファイルからトリムデータを転送",
               "Transfer Trim Data from File"},
    CaptionRow{kMenuSaveTrimToFile, "トリムデータをファイルに保存", "Save Trim Data to File"},
    CaptionRow{kMenuMirrorPose, "ポーズを左右反転", "Mirror Pose"},
    CaptionRow{kMenuWindows, "ウィンドウ", "Windows"},
    CaptionRow{kMenuServoParameter, "サーボパラメータ", "Parameter of Servo"},
    CaptionRow{kMenuAnalogMotion, "リアルタイムアナログモーション", "Real Time Analog Motion"},
    CaptionRow{kMenuJyroSetting, "ジャイロ設定", "Jyro Setting"},
    CaptionRow{kMenuDataTransfer, "データ転送", "Data Transfer"},
    CaptionRow{kMenuController, "コントローラ", "Controller"},
    CaptionRow{kMenuGSensor, "Gセンサ", "G-Sensor"},
    CaptionRow{kMenu3DModel, "3Dモデル", "3D Model"},
    CaptionRow{kMenuSetting, "設定", "Setting"},
    CaptionRow{kMenuDefaultSetting, "初期設定", "Default Setting"},
    CaptionRow{kMenu3DModelSetting, "3Dモデル設定", "3D Model Setting"},
    CaptionRow{kMenuHelp, "ヘルプ", "Help"},
    CaptionRow{kMenuManual, "取扱説明書[pdf]", "Manual[pdf]"},
    CaptionRow{kMenuAbout, "バージョン情報....", "About ...."},
    CaptionRow{kMenuEdit, "編集", "Edit"},
    CaptionRow{kMenuUndo, "元に戻す", "Undo"},
    CaptionRow{kMenuRedo, "やり直し", "Redo"},
    CaptionRow{kMenuUndoEdit, "元に戻す（%s）", "Undo %s"},
    CaptionRow{kMenuRedoEdit, "やり直し（%s）", "Redo %s"},
    // Shared captions.
    CaptionRow{kUpdate, "更新", "Update"},
    CaptionRow{kTransfer, "転送", "Transfer"},
    CaptionRow{kClose, "閉じる", "Close"},
    CaptionRow{kCancel, "キャンセル", "Cancel"},
    CaptionRow{kOk, "OK", "OK"},
    CaptionRow{kYes, "はい", "Yes"},
    CaptionRow{kNo, "いいえ", "No"},
    // About box: one box for both languages.
    CaptionRow{kAboutTitle, "About ZaziraDavaro ZQX70", "About ZaziraDavaro ZQX70"},
    CaptionRow{kAboutVersion, "Motion Editor for ZQX70/71, version",
               "Motion Editor for ZQX70/71, version"},
    // Shared.
    CaptionRow{kUnknownServoType, "QMxxx", "QMxxx"},
    // Shared: list flags, the flash usage bars and the transfer's stages.
    CaptionRow{kOn, "ON", "ON"},
    CaptionRow{kOff, "OFF", "OFF"},
    CaptionRow{kFlashUsageGroup, "フラッシュ使用量", "Flash usage"},
    CaptionRow{kFlashServoTable, "サーボテーブル", "Servo table"},
    CaptionRow{kFlashMotionSlots, "モーションスロット", "Motion slots"},
    CaptionRow{kFlashPoses, "ポーズ", "Poses"},
    CaptionRow{kFlashGyro, "ジャイロパターン", "Gyro patterns"},
    CaptionRow{kFlashAnalog, "アナログパターン", "Analog patterns"},
    CaptionRow{kFlashScenarios, "シナリオスロット", "Scenario slots"},
    CaptionRow{kFlashWhole, "イメージ全体", "Whole image"},
    CaptionRow{kFlashBytes, "%dバイト使用、残り%dバイト", "%d bytes used, %d free"},
    CaptionRow{kFlashNoFit, "入りません：", "Does not fit: "},
    CaptionRow{kStageWriteHex, "HEXファイルを書いています", "Writing the HEX file"},
    CaptionRow{kStageSettle, "書き込みを待っています", "Waiting for the programmer"},
    CaptionRow{kStageProgram, "書き込み中", "Running the programmer"},
    // Robot information window.
    CaptionRow{kRobotInfoTitle, "ロボットプロパティ", "Robot Propaty"},
    CaptionRow{kInfoCpu, "CPU:", "CPU:"},
    CaptionRow{kInfoFamily, "ファミリ:", "Family:"},
    CaptionRow{kInfoRom, "ROM:", "ROM:"},
    CaptionRow{kInfoRam, "RAM:", "RAM:"},
    CaptionRow{kInfoFirmware, "ファームウェア:", "Firmware:"},
    CaptionRow{kInfoFormat, "フォーマット:", "Format:"},
    CaptionRow{kInfoFrame, "フレーム:", "Frame:"},
    CaptionRow{kInfoVendor, "ベンダー:", "Vender:"},
    // Pick lists.
    CaptionRow{kAddPoseTitle, "ポーズ追加", "Add Pose"},
    CaptionRow{kAddPoseLabel, "ﾎﾟｰｽﾞ", "Pose"},
    CaptionRow{kAddMotionTitle, "モーション追加", "Add Motion"},
    CaptionRow{kAddMotionLabel, "ﾓｰｼｮﾝ", "Motion"},
    // Capture selection window.
    CaptionRow{kCaptureSelectionTitle, "選択キャプチャ", "Caputure Selection Setting"},
    CaptionRow{kCaptureSelColumnIndex, "INDEX", "Index"},
    CaptionRow{kCaptureSelColumnName, "名前", "Name"},
    CaptionRow{kCaptureSelColumnId, "ID", "ID"},
    CaptionRow{kCaptureSelColumnAngle, "角度", "Angle"},
    CaptionRow{kCaptureSelColumnGroup, "ｸﾞﾙｰﾌﾟ", "Group"},
    CaptionRow{kCaptureSelColumnTorque, "ﾄﾙｸ ON/OFF", "Torque ON/OFF"},
    CaptionRow{kCaptureSelUpdate, "更新", "更新"},
    CaptionRow{kCaptureSelClose, "閉じる", "閉じる"},
    CaptionRow{kCaptureSelThreshold, "ｷｬﾌﾟﾁｬ閾値", "ｷｬﾌﾟﾁｬ閾値"},
    // Servo parameter window.
    CaptionRow{kServoParamTitle, "サーボパラメータ", "Parameter of Servo"},
    CaptionRow{kServoParamColumnId, "ID", "ID"},
    CaptionRow{kServoParamColumnStatus, "状態", "Status"},
    CaptionRow{kServoParamColumnSystemName, "システム名", "System Name"},
    CaptionRow{kServoParamColumnName, "名前", "Name"},
    CaptionRow{kServoParamColumnType, "サーボタイプ", "Servo Type"},
    CaptionRow{kServoParamLineType, "サーボの種類", "Type of Servo"},
    CaptionRow{kServoParamLineVersion, "バージョン", "Version"},
    CaptionRow{kServoParamLineId, "ID", "ID"},
    CaptionRow{kServoParamLineBaud, "通信速度", "Baud Rate"},
    CaptionRow{kServoParamLineMaxAngle, "最大角度", "Max. Angle"},
    CaptionRow{kServoParamLineMinAngle, "最小角度", "Min. Angle"},
    CaptionRow{kServoParamLineMarginCw, "CWマージン", "CW Margine"},
    CaptionRow{kServoParamLineMarginCcw, "CCWマージン", "CCW Margine"},
    CaptionRow{kServoParamLineSlopeCw, "CWスロープ", "CW Slope"},
    CaptionRow{kServoParamLineSlopeCcw, "CCWスロープ", "CCW Slope"},
    CaptionRow{kServoParamLinePunch, "パンチ", "Punch"},
    CaptionRow{kServoParamUnitNone, "-", "-"},
    CaptionRow{kServoParamUnitKbps, "kbps", "kbps"},
    CaptionRow{kServoParamUnitDegree, "度", "degree"},
    CaptionRow{kServoIdCheck, "サーボIDチェック", "Servo ID Check"},
    CaptionRow{kSearchServo, "サーボ検索", "Search Servo"},
    CaptionRow{kConfirmOnlySelectedServo, "選択したサーボのみ確認", "Confirm Only Selected Servo"},
    CaptionRow{kServoParamSpeed, "スピード", "Speed"},
    CaptionRow{kServoParamChangeName, "名前変更", "Change Name"},
    CaptionRow{kServoParamColumnParameter, "パラメータ", "Parameter"},
    CaptionRow{kServoParamColumnValue, "値", "Value"},
    CaptionRow{kServoParamColumnUnit, "単位", "Unit"},
    // Servo ID window.
    CaptionRow{kServoIdTitle, "ｻｰﾎﾞID", "Servo ID"},
    CaptionRow{kServoIdGroup, "ｻｰﾎﾞID設定", "Servo ID Setting"},
    CaptionRow{kInitializeServoId, "ｻｰﾎﾞIDを初期化する", "Initialize Servo ID"},
    CaptionRow{kLookForFreeServoId, "ｻｰﾎﾞIDの未使用を探す",
               "Look for mint condition of the Servo ID"},
    CaptionRow{kServoIdRegister, "設定", "Register"},
    CaptionRow{kServoIdCancel, "ｷｬﾝｾﾙ", "Cancel"},
    // Controller key assignment window.
    CaptionRow{kControllerTitle, "コントローラ設定", "Controller Setting"},
    CaptionRow{kControllerThreshold, "閾値", "Threshold"},
    CaptionRow{kControllerExpo, "ｴｸｽﾎﾟ", "Expo"},
    CaptionRow{kControllerDefault, "ﾃﾞﾌｫﾙﾄ", "Default"},
    CaptionRow{kKeyChoiceNon, "なし", "Non"},
    CaptionRow{kKeyChoiceGSensorOnOff, "Gｾﾝｻ ON/OFF", "G-Sensor ON/OFF"},
    CaptionRow{kKeyChoiceSoundOnOff, "ｻｳﾝﾄﾞ ON/OFF", "Sound ON/OFF"},
    CaptionRow{kKeyChoiceTorqueOff, "ﾄﾙｸ OFF", "Torque OFF"},
    CaptionRow{kKeyChoiceStart, "START", "START"},
    CaptionRow{kKeyChoiceMoving, "移動", "Moving"},
    CaptionRow{kKeyChoiceAnalog, "ｱﾅﾛｸﾞ", "Analog"},
    CaptionRow{kKeyChoiceGSensor, "Gｾﾝｻ", "G-Sensor"},
    CaptionRow{kControllerModel, "コントローラの機種", "Controller model"},
    // G-sensor window.
    CaptionRow{kGSensorTitle, "G-センサ設定", "G-Sensor Setting"},
    CaptionRow{kGSensorGroup, "G-ｾﾝｻ設定", "G-Sensor"},
    CaptionRow{kGSensorDirection1, "方向1", "Direction 1"},
    CaptionRow{kGSensorDirection1 + 1, "方向2", "Direction 2"},
    CaptionRow{kGSensorDirection1 + 2, "方向3", "Direction 3"},
    CaptionRow{kGSensorDirection1 + 3, "方向4", "Direction 4"},
    CaptionRow{kGSensorDirection1 + 4, "方向5", "Direction 5"},
    CaptionRow{kGSensorGx, "GX", "GX"},
    CaptionRow{kGSensorGy, "GY", "GY"},
    CaptionRow{kGSensorGz, "GZ", "GZ"},
    CaptionRow{kGSensorTime, "時間(msec)", "Time(msec)"},
    CaptionRow{kGSensorAssign, "割当", "Assign"},
    CaptionRow{kGSensorAxisX, "X", "X"},
    CaptionRow{kGSensorAxisY, "Y", "Y"},
    CaptionRow{kGSensorAxisZ, "Z", "Z"},
    CaptionRow{kGSensorPicture, "ロボットの軸", "Axes of the robot"},
    // New project window.
    // Gyro window.
    CaptionRow{kGyroTitle, "ジャイロ設定", "Jyro Setting"},
    CaptionRow{kGyroTypeList, "ｼﾞｬｲﾛﾀｲﾌﾟ", "ｼﾞｬｲﾛﾀｲﾌﾟ"},
    CaptionRow{kGyroColumnIndex, "INDEX", "INDEX"},
    CaptionRow{kGyroColumnName, "名前", "名前"},
    CaptionRow{kGyroColumnLow, "LOW", "LOW"},
    CaptionRow{kGyroColumnNoise, "ﾉｲｽﾞ", "ﾉｲｽﾞ"},
    CaptionRow{kGyroColumnType, "ﾀｲﾌﾟ", "ﾀｲﾌﾟ"},
    CaptionRow{kGyroColumnValue, "値", "値"},
    CaptionRow{kGyroLowFilter, "LOWﾌｨﾙﾀｰ", "LOWﾌｨﾙﾀｰ"},
    CaptionRow{kGyroNoiseFilter, "ﾉｲｽﾞﾌｨﾙﾀｰ", "ﾉｲｽﾞﾌｨﾙﾀｰ"},
    CaptionRow{kGyroMaximumValue, "最大値", "最大値"},
    CaptionRow{kGyroQuantityOfChange, "変化量", "変化量"},
    CaptionRow{kGyroCorrectionType, "補正ﾀｲﾌﾟ", "補正ﾀｲﾌﾟ"},
    CaptionRow{kGyroRegister, "登録", "登録"},
    CaptionRow{kGyroContents, "ｼﾞｬｲﾛ内容", "ｼﾞｬｲﾛ内容"},
    CaptionRow{kGyroColumnId, "ID", "ID"},
    CaptionRow{kGyroColumnPart, "部位", "部位"},
    CaptionRow{kGyroColumnKind, "種類", "種類"},
    CaptionRow{kGyroXPlus, "X軸(+)", "X軸(+)"},
    CaptionRow{kGyroXMinus, "X軸(-)", "X軸(-)"},
    CaptionRow{kGyroZPlus, "Z軸(+)", "Z軸(+)"},
    CaptionRow{kGyroZMinus, "Z軸(-)", "Z軸(-)"},
    CaptionRow{kGyroInitialise, "初期化", "初期化"},
    CaptionRow{kGyroUpdate, "更新", "更新"},
    CaptionRow{kGyroClose, "閉じる", "閉じる"},
    // Real-time analog motion window.
    CaptionRow{kAnalogTitle, "アナログ設定", "Real Time Analog Motion"},
    CaptionRow{kAnalogDefaultName, "ﾃﾞﾌｫﾙﾄ", "Default"},
    CaptionRow{kAnalogTypeName, "種類", "Type"},
    CaptionRow{kAnalogChangeName, "名前変更", "Change name"},
    CaptionRow{kAnalogCopyPattern, "パターンコピー", "Copy Pattern"},
    CaptionRow{kAnalogOrigin, "コピー元:", "Origin:"},
    CaptionRow{kAnalogCopyTo, "コピー先:", "Copy to:"},
    CaptionRow{kAnalogCopy, "コピー", "Copy"},
    CaptionRow{kAnalogColumnName, "名前", "Name"},
    CaptionRow{kAnalogColumnId, "ID", "ID"},
    CaptionRow{kAnalogColumnDirection, "方向", "Direction"},
    CaptionRow{kAnalogUp, "上", "Up"},
    CaptionRow{kAnalogDown, "下", "Down"},
    CaptionRow{kAnalogLeft, "左", "Left"},
    CaptionRow{kAnalogRight, "右", "Right"},
    CaptionRow{kAnalogValueGroup, "アナログ値", "Analog Value"},
    CaptionRow{kAnalogUpward, "上方向", "Upward"},
    CaptionRow{kAnalogDownward, "下方向", "Downward"},
    CaptionRow{kAnalogRegister, "登録", "Register"},
    CaptionRow{kAnalogLoadReset, "読込 / リセット", "Load / Reset"},
    CaptionRow{kAnalogLoadPose, "ポーズ読込", "Load Pose"},
    CaptionRow{kAnalogReset, "リセット", "Reset"},
    CaptionRow{kAnalogCopyContents, "内容コピー", "Copy Contents"},
    CaptionRow{kAnalogReverse, "反転", "Reverse"},
    CaptionRow{kAnalogResetQuestion, "ﾘｾｯﾄしますか？", "Reset OK ?"},
    CaptionRow{kAnalogCopyQuestion, "ｺﾋﾟｰをしますか？", "Copy OK ?"},
    CaptionRow{kAnalogDirectionP, "P", "P"},
    CaptionRow{kAnalogDirectionN, "N", "N"},
    CaptionRow{kAnalogDirectionUnknown, "?", "?"},
    // Group window.
    CaptionRow{kGroupTitle, "グループ設定", "Group Setting"},
    CaptionRow{kGroupBox, "ｸﾞﾙｰﾌﾟ", "Group"},
    CaptionRow{kGroupName, "名前", "Name"},
    CaptionRow{kGroupAdd, "追加", "Add"},
    CaptionRow{kGroupDelete, "削除", "Delete"},
    CaptionRow{kNewDataPath, "データパス", "Data Path"},
    CaptionRow{kNewRefer, "参照", "Refer"},
    CaptionRow{kNewProjectName, "プロジェクト名", "Project Name"},
    CaptionRow{kNewServoCount, "サーボ数", "Number of Servo"},
    CaptionRow{kNewBaudRate, "通信速度", "Baud Rate"},
    CaptionRow{kNewColumnIndex, "番号", "Index"},
    CaptionRow{kNewColumnName, "名前", "Name"},
    CaptionRow{kNewColumnId, "ID", "ID"},
    CaptionRow{kNewColumnDirection, "方向", "Direction"},
    CaptionRow{kNewColumnMaxAngle, "最大角度", "Max. Angle"},
    CaptionRow{kNewColumnMinAngle, "最小角度", "Min. Angle"},
    CaptionRow{kNewColumnInitAngle, "初期角度", "Initial Angle"},
    CaptionRow{kNewColumnServoType, "サーボタイプ", "Servo Type"},
    CaptionRow{kNewColumnPunch, "パンチ", "Punch"},
    CaptionRow{kNewColumnUseServo, "サーボ使用", "Use Servo"},
    CaptionRow{kNewServoGroup, "サーボ設定", "Servo Setting"},
    CaptionRow{kNewType, "タイプ", "Type"},
    CaptionRow{kNewReverse, "逆転", "Reverse"},
    CaptionRow{kNewRegister, "登録", "Register"},
    CaptionRow{kNewMake, "作成", "Make"},
    CaptionRow{kNewFormat, "ZQX-70 フォーマット", "Format ZQX-70"},
    CaptionRow{kNewInitializeTrimming, "トリミングを初期化", "Initialize Trimming"},
    CaptionRow{kNewUseDefaultParameter, "サーボのデフォルトパラメータを使用",
               "Use of Servo’s Default Parameter"},
    CaptionRow{kChooseProjectFolder, "プロジェクトフォルダを選択", "Choose Project Folder"},
    CaptionRow{kServoIdError, "ｻｰﾎﾞIDｴﾗｰ", "Servo ID Error"},
    CaptionRow{kNewStatus, "状態", "Status"},
    CaptionRow{kNewServoList, "サーボ一覧", "Servo List"},
    // Default settings window.
    CaptionRow{kDefaultSettingTitle, "初期設定", "Default Setting"},
    CaptionRow{kComPortGroup, "COMポートと通信速度", "COM Port and Baud Rate"},
    CaptionRow{kComPort, "COMポート", "COM Port"},
    CaptionRow{kComBaudRate, "通信速度", "Baud Rate"},
    CaptionRow{kCaptureSettingGroup, "キャプチャ設定", "Capture Setting"},
    CaptionRow{kCaptureThresholdLabel, "キャプチャしきい値", "Capture Threshold"},
    CaptionRow{kServoMovementGroup, "サーボ動作設定", "Servo Movement Setting"},
    CaptionRow{kServoMovingTime, "サーボ移動時間", "Servo Moving Time Setting"},
    CaptionRow{kDataFileFolderGroup, "データファイルフォルダ", "Data File Folder"},
    // Option window.
    CaptionRow{kAddOptionTitle, "オプション追加", "Add Option"},
    CaptionRow{kAddOptionLabel, "オプション", "Option"},
    CaptionRow{kAddOptionLength, "長さ", "Length"},
    // Data transfer window.
    CaptionRow{kTransferTitle, "データ転送設定", "Deta Transfer Setting"},
    CaptionRow{kTransferColSlot, "ｽﾛｯﾄ", "Slot"},
    CaptionRow{kTransferColMotionName, "ﾓｰｼｮﾝ名", "Motion NameE"},
    CaptionRow{kTransferColController, "ｺﾝﾄﾛｰﾗ", "Controller"},
    CaptionRow{kTransferColGSensor, "Gｾﾝｻ", "G-Sensor"},
    CaptionRow{kTransferColGSensorSetting, "Gｾﾝｻ設定", "G-Sensor Setting"},
    CaptionRow{kTransferColReturnPose, "ﾘﾀｰﾝﾎﾟｰｽﾞ", "Return Pose"},
    CaptionRow{kTransferColStartPose, "ｽﾀｰﾄﾎﾟｰｽﾞ", "Start Pose"},
    CaptionRow{kTransferColTime, "時間", "Time"},
    CaptionRow{kTransferColAnalog, "ｱﾅﾛｸﾞ", "Analog"},
    CaptionRow{kTransferColTimeLink, "時間ﾘﾝｸ", "Time Link"},
    CaptionRow{kTransferColAngleLink, "角度ﾘﾝｸ", "Angle Link"},
    CaptionRow{kTransferColInitAngleLink, "初期角度ﾘﾝｸ", "Init. Angle Link"},
    CaptionRow{kTransferColGyro, "ｼﾞｬｲﾛ", "Gyro"},
    CaptionRow{kTransferColScenarioName, "ｼﾅﾘｵ名", "Scenario Name"},
    CaptionRow{kTransferColRepeat, "ﾘﾋﾟｰﾄ", "Repeat"},
    CaptionRow{kTransferColNextScenario, "次ｼﾅﾘｵ", "Next Scenario"},
    CaptionRow{kTransferPoseCount, "ポーズ数", "Number of Poses"},
    CaptionRow{kTransferReturnTime, "リターン時間", "Return Time"},
    CaptionRow{kTransferLess10, "（10.0以下）", "（less 10.0）"},
    CaptionRow{kTransferNonLoop, "1：ループなし", "1：Non Loop"},
    CaptionRow{kTransferAnalogPattern, "アナログパターン", "Analog Pattern"},
    CaptionRow{kTransferInitialAngleLink, "初期角度リンク", "Initial Angle Link"},
    CaptionRow{kTransferGyroPattern, "ジャイロパターン", "Gyro Pattern"},
    CaptionRow{kTransferRegister, "登録", "Register"},
    CaptionRow{kTransferDelete, "削除", "Delete"},
    CaptionRow{kTransferRepeatCount, "リピート回数", "Repeat Count"},
    CaptionRow{kTransferInfinite, "Inf", "Inf"},
    CaptionRow{kTransferNoNext, "なし", "None"},
    CaptionRow{kTransferDirection, "方向%d", "Direction %d"},
    // Mirror pose window.
    CaptionRow{kMirrorTitle, "ポーズを左右反転", "Mirror Pose"},
    CaptionRow{kMirrorNote, "サーボ名から見つけた左右の組です。相手を直してから反転してください。",
               "Left/right pairs found from the servo names. Correct a partner before mirroring."},
    CaptionRow{kMirrorColumnServo, "サーボ", "Servo"},
    CaptionRow{kMirrorColumnDirection, "方向", "Direction"},
    CaptionRow{kMirrorColumnPartner, "相手", "Partner"},
    CaptionRow{kMirrorColumnAngle, "反転後の角度", "Mirrored angle"},
    CaptionRow{kMirrorSingle, "(なし)", "(single)"},
    CaptionRow{kMirrorKeep, "そのまま", "kept"},
    CaptionRow{kMirrorNegate, "符号反転", "negated"},
    CaptionRow{kMirrorTake, "相手の角度", "partner's"},
    CaptionRow{kMirrorTakeNegated, "相手の角度を符号反転", "partner's, negated"},
};

// Every number in 101..799, strictly increasing (so unique), both strings present.
constexpr bool TableIsWellFormed() {
    // previous starts at kFirst - 1, which is 100, so the first row passes the "greater than
    // previous" test only if its number is at least kFirst; that is why the loop needs no separate
    // lower-bound check. After that, each row's number must be above the one before it, which in
    // turn keeps every later row above 100 as well.
    int previous = kFirst - 1;
    // A range-for over a plain array is allowed in a constant expression, so this loop runs inside
    // the compiler when the static_assert below evaluates it.
    for (const CaptionRow& row : kTable) {
        // One condition catches four kinds of error. A number equal to the previous one is a
        // duplicate, and a number below it is a row out of order; a number above kLast is out of
        // range; an empty string in either language is also refused. Example: a row 150 added
        // after row 155 fails at that row because 150 <= 155, and a second row 110 fails because
        // 110 <= 110.
        if (row.number <= previous || row.number > kLast || row.japanese.empty() ||
            row.english.empty()) {
            // A false result makes the static_assert below fail, so any malformed table is a build
            // error rather than a wrong caption on screen.
            return false;
        }
        // Only a row that passed all four tests updates previous, so the next row is compared
        // against the last good number.
        previous = row.number;
    }
    // Reached only when every row passed, which also holds for a table with no rows at all.
    return true;
}
// Because of this assert, every row that exists has a unique number in 101..799 and two non-empty
// strings. An empty string from LoadCaption can therefore only mean that the number has no row,
// and FindRow may stop at the first match it finds, since there can be no second one.
static_assert(TableIsWellFormed(), "caption numbers must increase within 101..799");

// Returns a pointer into kTable, or nullptr when N has no row; it takes only Japanese numbers N,
// never N + kEnglishOffset. The search is a linear scan over a few hundred rows, which is cheap
// for captions that are loaded when windows are built.
const CaptionRow* FindRow(int n) {
    // Numbers outside kFirst..kLast can never be in the table, as the static_assert guarantees, so
    // refusing them here spares a full scan. FindCaptionString relies on this: when it subtracts
    // the offset from an id and lands out of range, this check turns that into "not found".
    if (n < kFirst || n > kLast) {
        return nullptr;
    }
    // The scan goes in table order. The table is sorted by number, but this search does not use
    // the order; it only compares each row's number with n.
    for (const CaptionRow& row : kTable) {
        // Numbers are unique, so the first match is the only one.
        if (row.number == n) {
            // The pointer refers to an element of a static array, so callers may keep it for as
            // long as the program runs.
            return &row;
        }
    }
    // A number inside the range with no row, for example 125, which the header marks as unused, or
    // 172 in the free block, ends here.
    return nullptr;
}

}  // namespace

// Gives tests and tools the raw rows in table order, that is, ascending by number, with no
// copying.
std::span<const CaptionRow> CaptionTable() {
    // The array converts to a span covering all of its rows; the span points at static storage, so
    // it never dangles.
    return kTable;
}

// Takes a full id: 101..799 selects a Japanese string, 1101..1799 the English one. Every other id
// gives nullopt.
std::optional<std::string_view> FindCaptionString(int id) {
    // The id is first tried as a Japanese number N. FindRow rejects anything above kLast at once,
    // so an English id such as 1110 falls straight through to the next test.
    if (const CaptionRow* row = FindRow(id)) {
        // The view refers to a string literal, so it stays valid after this call returns.
        return row->japanese;
    }
    // The strict comparison keeps ids of 1000 and below out of the English branch. Example: id 900
    // fails FindRow's range check and this test alike, and gives nullopt.
    if (id > kEnglishOffset) {
        // Subtracting the offset turns an English id back into N. Example: id 1110 becomes 110,
        // the kCapture row, and gives "Capture". Id 1050 becomes 50 and id 1800 becomes 800;
        // FindRow's range check refuses both, and they end as nullopt.
        if (const CaptionRow* row = FindRow(id - kEnglishOffset)) {
            // Picks the english column of the same row that holds the Japanese string under N, so
            // both languages of a number always come from the same row.
            return row->english;
        }
    }
    // Reached for any id that names neither a Japanese nor an English row, including negative ids
    // and numbers in the free blocks.
    return std::nullopt;
}

// Takes N only; the language argument alone chooses the column. An English id such as 1110 passed
// here finds no row, because 1110 is above kLast, so it gives an empty string rather than
// "Capture".
std::string LoadCaption(int n, Language language) {
    // The same lookup that FindCaptionString uses, so both functions agree on which numbers exist.
    const CaptionRow* row = FindRow(n);
    // An unknown number gives an empty std::string rather than an error. Since every row's strings
    // are non-empty, callers can tell "no caption" from a real caption by checking for empty.
    if (row == nullptr) {
        // The empty result is a default-constructed std::string.
        return {};
    }
    // Language::Japanese selects the japanese column, and every other value of Language selects
    // english. The view is copied into an owned std::string, so callers may keep or change the
    // result without touching the table.
    return std::string(language == Language::Japanese ? row->japanese : row->english);
}

// Uses the language that is current at call time and leaves the choice of column to the
// two-argument overload.
std::string LoadCaption(int n) {
    // UILanguage() is read on each call, so a caption loaded after the language flag changes comes
    // in the new language, while strings loaded before the change keep their old text until they
    // are loaded again.
    return LoadCaption(n, UILanguage());
}

}  // namespace zqx
