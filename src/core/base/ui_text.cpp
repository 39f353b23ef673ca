/*
 * Holds the numbered Japanese and English message texts and fills their printf-style placeholders.
 * FindUIText searches the constant table, and GetUIText and FormatUIText wrap it, returning an
 * "ID:n not found" text for an unknown number. FormatText walks the pattern one '%' at a time:
 * ParsePlaceholder recognises %%, %d and %s with an optional zero flag and width, and each %d or
 * %s takes the next TextArg in turn. A placeholder that cannot be filled is copied into the output
 * unchanged rather than causing an error, and ListPlaceholders reports the same placeholders that
 * FormatText would fill.
 */
#include "core/base/ui_text.h"

#include <array>
#include <charconv>

namespace zqx {

namespace {

// Both columns are the program's fixed texts; the English ones are kept word for word, odd
// spellings included, because users and manuals quote them. Rows 108 to 110 use half-width
// katakana in Japanese.
constexpr std::array<UITextRow, kUITextCount> kTable{{
    {0, "モーションエディタ ZQX70", "ZaziraDavaro ZQX70"},
    {1, "プロジェクトデータの作成に失敗しました。", "Creating Project Data failed."},
    {2, "プロジェクトデータの読み込みに失敗しました。", "Loading Project Data failed."},
    {3, "プロジェクトデータの書き込みに失敗しました。", "Writing Project Data failed."},
    {4, "選択した場所にプロジェクトフォルダを作成できませんでした。",
     "Creating Project folder at selected area failed."},
    {5, "パラメータデータの読み込みに失敗しました。", "Loading Parameter Data failed."},
    {6, "パラメータデータの書き込みに失敗しました。", "Writing Parameter Data failed."},
    {7, "フォーマットエラーです！！", "Format Error!!"},
    {8, "ポーズエディタに初期ポーズを設定します。\nよろしいですか？",
     "Initial Pose is set in the Pose Editor.\nIs this OK with you?"},
    {9, "ポーズデータの読み込みに失敗しました。", "Loading Pose Data failed."},
    {10, "ポーズデータの保存に失敗しました。", "Saving Pose Data failed."},
    {11, "モーションデータの保存に失敗しました。", "Saving Motion Data failed."},
    {12, "モーションデータを読み込めません。", "The Motion Data cannot be loaded."},
    {13, "モーションデータが設定されていません。", "The Motion Data has not be set."},
    {14, "モーションデータ内のポーズデータが見つかりません。",
     "The Pose Data in the Motion Data cannot be found."},
    {15, "再生できるモーションデータがありません。", "There is no playable Motion Data."},
    {16, "モーションデータが重なっています。\n重なっている時間:%d",
     "The Motion Data are overlapping.\nOverlapping time:%d"},
    {17, "モーションへのポーズデータの設定に失敗しました。",
     "Setting a Pose Data in the Motion failed."},
    {18, "シナリオデータの保存に失敗しました。", "Saving Scenario Data failed."},
    {19, "シナリオデータを読み込めません。", "The Scenario Data cannot be loaded."},
    {20, "再生できるシナリオデータがありません。", "There is no playable Scenario Data."},
    {21, "シナリオデータが設定されていません。", "The Scenario Data is not set."},
    {22, "シナリオデータ内のモーションデータが見つかりません。",
     "The Motion Data in the Scenario Data cannot be found."},
    {23, "シナリオへのモーションデータの設定に失敗しました。",
     "Setting a Motion Data in the Scenario failed."},
    {24, "再生できるモーションデータがありません。", "There is no playable Motion Data."},
    {25, "モーションデータ内のポーズデータが見つかりません。",
     "The Pose Data in the Motion Data cannot be found."},
    {26, "トリミングデータの読み込みに失敗しました。", "Loading Trimming Data failed."},
    {27, "トリミングデータの保存に失敗しました。", "Saving Trimming Data failed."},
    {28, "トリミングデータを保存しました。", "Trimming Data is saved."},
    {29, "ループ回数を入力してください。", "Input a Loop Count."},
    {30, "ループ回数が不正です。（0-255）", "The Loop Count is irregular.（0-255）"},
    {31, "長さを入力してください。", "Input Length."},
    {32, "長さが不正です。（1-600フレーム）", "Length is irregular.（1-600frame）"},
    {33, "データパスを入力してください。", "Input Data Path"},
    {34, "キャプチャしきい値が有効範囲外です。(0.0 < 値)",
     "Capture Threshold is out of available range.(0.0 < value)"},
    {35, "時間が有効範囲外です。(1.0 < 値)", "Time is out of available range.(1.0 < value)"},
    {36, "初期設定ファイルが異常です\nアプリケーションを終了します",
     "Error in Initial Setting file(*.ini).\nApplication will now terminate."},
    {37, "サーボ設定ファイルが異常です\nアプリケーションを終了します",
     "Error in Servo Configuration file.\nApplication will now terminate"},
    {38, "3Dウィンドウの作成に失敗しました。\nアプリケーションを終了します。",
     "Creating 3D Window failed.\nApplication will now terminate."},
    {39, "入力デバイスを初期化できません。\nアプリケーションを終了します。",
     "The input device cannot be initialized.\nApplication will now terminate."},
    {40, "モデルデータにルートボーンが見つかりません。",
     "The route bone is not found in the model data."},
    {41, "メッシュファイル(*.mes)が異常です。\nアプリケーションを終了します。",
     "Error in Mesh file (*.mes).\nApplication will now terminate."},
    {42, "編集中のプロジェクトデータがあります。\n保存しますか？",
     "The Project Data is under editing.\nWill you save it?"},
    {43, "編集中のポーズデータがあります。\n保存しますか？",
     "The Pose Data is under editing.\nWill you save it?"},
    {44, "モーション編集用のポーズデータが編集中です。\n保存しますか？",
     "The Pose Data to edit motion is under editing.\nWill you save it?"},
    {45, "シナリオ編集用のポーズデータが編集中です。\n保存しますか？",
     "The Pose Data to edit scenario is under editing.\nWill you save it?"},
    {46, "編集中のトリミングデータがあります。\n保存しますか？",
     "The Trimming Data is under editing.\nWill you save it?"},
    {47, "編集中のモーションデータがあります。\n保存しますか？",
     "The Motion Data is under editing.\nWill you save it?"},
    {48, "編集中のシナリオデータがあります。\n保存しますか？",
     "The Scenario Data is under editing.\nWill you save it?"},
    {49, "読み込むと編集中のポーズデータは破棄されます。\n読み込みを続けますか？",
     "The Pose Data under editing will be deleted to load it.\nDo you continue loading data?"},
    {50, "読み込むと編集中のモーションデータは破棄されます。\n読み込みを続けますか？",
     "The Motion Data under editing will be deleted to load it.\nDo you continue loading data?"},
    {51, "読み込むと編集中のシナリオデータは破棄されます。\n読み込みを続けますか？",
     "The Scenario Data under editing will be deleted to load it.\nDo you continue loading data?"},
    {52, "ポーズカーソルが選択されていません。", "No Pose Cursor is selected"},
    {53, "オプションバーが選択されていません。", "No Option Bar is selected."},
    {54, "モーションカーソルが選択されていません。", "No Motion Cursor is selected."},
    {55, "データ転送が正常に終了しました。", "Transfering Data is finished successfully."},
    {56, "データ転送に失敗しました。", "Transfering Data failed."},
    {57, "転送ツールの起動に失敗しました。", "Starting the transfer tool failed."},
    {58,
     "シナリオデータ内のモーションデータがモーションスロットに設定されていません。\rファイル(%s)"
     "がモーションスロットにありません。",
     "Motion Data in the Scenario Data is not set in the motion slot.\rfile(%s) is not found in "
     "the motion slot."},
    {59, "キーに割り当てられたデータがスロットにありません。",
     "The Data assigned to keys is not found in the slot."},
    {60, "HEXファイルの作成に失敗しました。", "Creating the HEX file failed."},
    {61, "COMポートが選択されていません。\n初期設定画面で選択してください。",
     "The COM Port is not selected.\nSelect it on the Initial Setting Window."},
    {62, "データパスが設定されていません。", "The Data Path is not set."},
    {63, "プロジェクト名が設定されていません。", "The Project Name is not set."},
    {64, "プロジェクト名に使用できない文字が含まれています。",
     "Characters that cannot be used are included in the Project Name."},
    {65, "ロボットとの接続に失敗しました。", "Connecting to the robot failed."},
    {66, "ロボットとの切断に失敗しました。", "Disconnecting from the robot failed."},
    {67, "ロボットとの通信に失敗しました。", "Communicating with the robot failed."},
    {68, "サーボデータの転送に失敗しました。", "Transfering the Servo Data failed."},
    {69, "LEDデータの転送に失敗しました。", "Transfering the LED Data failed."},
    {70, "ブザーデータの転送に失敗しました。", "Transfering the Buzzer Data failed."},
    {71, "有効範囲外のサーボ(ID:%d)を検出しました。\nこのサーボの角度は更新されません。",
     "A servo(ID:%d) in unavailable range is detected.\nThe angle of this servo will not be "
     "updated."},
    {72, "サーボ角度の取得に失敗しました(ID:%d)。", "Getting servo angles failed (ID:%d)."},
    {73, "チェックされたサーボがありません。", "No Servo is checked.."},
    {74, "IDが重複しています。", "The ID is overlap."},
    {75, "パラメータの設定に失敗しました。", "Setting the parameter failed."},
    {76, "IDの変更に失敗しました。", "Changing the ID failed."},
    {77, "サーボIDの取得に失敗しました。", "Getting the servo ID failed."},
    {78, "接続されていないサーボがあります。", "Some Servos are unconnected."},
    {79, "データパスが設定されていません。\n初期設定画面で設定してください。",
     "The data path has not be set.\nSet it up on Initial Setting Window."},
    {80, "トリミングモード中です。編集は行えません。", "You cannot edit it in Trimming Mode."},
    {81, "接続するロボットの種類が異なります。", "Kind of the Robot to connect is different."},
    {82, "その名前はすでに登録されています。", "The Name is already registered."},
    {83, "'-'は使用できません", "Cannot use  '-'"},
    {84, "読み込んだプロジェクトのプロジェクトIDがZQX-70に登録されているものと異なります。",
     "Project ID of the loaded project is different from the one registered in ZQX-70."},
    {85, "フォーマットしますか？", "Will you Format it?"},
    {86, "プロジェクトのサーボの種類が接続されているサーボと異なります。",
     "The type of the Servo of the project is different from the one connected."},
    {87, "サーボの種類が異なるため、設定が適切でない可能性があります。",
     "There is a possibility that the setting will not be appropriate because the servo kinds are "
     "different."},
    {88,
     "プロジェクトの設定が変更されました。\nプロジェクトの識別情報を保つため、プロジェクトを保存し"
     "てください。",
     "The Setting of the Project was changed.\nPlease save the project to keep identification of "
     "the Project I"},
    {89, "\nデータを破棄しますか？", "\nDo you cancel data?"},
    {90,
     "プロジェクトの内容がZQX-70の内容と異なるため、ZQX-"
     "70をフォーマットする必要があります。\nこのままデータ転送を続けると予期しない問題が起こる可能"
     "性があります。\nデータ転送を続けますか？",
     "You need to format ZQX-70 because the contents of the project is different from that of "
     "ZQX-70.\nAnd to continue to transfer data has possibility to become some unexpected "
     "troubles.\nDo you continue to transfer data?"},
    {91, "リターンポーズは1から%dまでです。", "Return Pose is from 1 to %d."},
    {92, "スタートポーズは2から%dまでです。", "Start Pose is from 2 to %d."},
    {93, "スタートポーズはリターンポーズより小さくしてください。",
     "Start Pose must be smaller than Return Pose."},
    {94, "リターン時間は0.1～10.0秒です。", "Return Time is from 0.1 to 10.0 seconds."},
    {95, "システムにより角度またはトルクが変更されました。\nポーズデータを保存する必要があります。",
     "Angle or Trque changed by system.\nPose Data need to be saved."},
    {96, "新規プロジェクト", "New Project"},
    {97, "プロジェクト設定", "Project Setting"},
    {98, "3Dウィンドウの設定を変更した後は、ZaziraDavaroを再起動してください。",
     "you need to reboot ZaziraDavaro after editing the setting of 3D Window."},
    {99, "描画中に異常な処理が発生しました。", "Abnormal processing happened in drawing."},
    {100, "追加できません。\n追加時間:%d", "No addition can be made.\nAdditional time:%d"},
    {101, "追加できません。\n超過時間:%d", "No addition can be made.\nOvertime:%d"},
    {102, "設定できません。\n設定時間:%d", "The setup can't be performed.\nSetting Time:%d"},
    {103, "設定できません。\n超過時間:%d", "The setup can't be performed.\nOvertime:%d"},
    {104, "'ポーズ'が重なっています。\n重なっている時間:%d",
     "'POSE' overlaps.\nOverlapping Time:%d"},
    {105, "'オプション'が重なっています。\n重なっている時間:%d-%d",
     "'OPTION' overlaps.\nOverlapping Time:%d-%d"},
    {106, "'モーション'が重なっています。\n重なっている時間:%d-%d",
     "'MOTION' overlaps.\nOverlapping Time:%d-%d"},
    {107, "なし", "NONE"},
    {108, "ﾓｰｼｮﾝｽﾛｯﾄ %02d", "Motion Slot %02d"},
    {109, "ｼﾅﾘｵｽﾛｯﾄ %02d", "Scenario Slot %02d"},
    {110, "ｼﾞｬｲﾛ %d", "Gyro %d"},
    {111, "このプロジェクトファイルはKalmaris-ZQX70用には使用できません！",
     "Not use this project file for Kalmaris-ZQX70!"},
    {112, "Kalmarisのプロジェクトファイルを使用してください。ZQX70はKalmarisではありません。",
     "Use Kalmaris project file, ZQX70 is not Kalmaris."},
    {113, "ロボットとの接続が切れました。ケーブルと電源を確認して、もう一度接続してください。",
     "The connection to the robot was lost. Check the cable and the power, then connect again."},
    {114, " (×%d回)", " (×%d)"},
    {115,
     "このユーザーにはシリアルポートを開く権限がありません。dialout グループに追加して"
     "（sudo usermod -aG dialout $USER）、ログインし直してください。",
     "This user may not open the serial port. Add the user to the dialout group (sudo usermod "
     "-aG dialout $USER), then log in again."},
}};

// Checked at compile time, so a row added, dropped or moved out of order stops the build instead
// of giving a row a wrong number.
constexpr bool NumbersRunInOrder() {
    for (int i = 0; i < kUITextCount; ++i) {
        if (kTable[static_cast<std::size_t>(i)].number != i) {
            return false;
        }
    }
    return true;
}
static_assert(NumbersRunInOrder(), "the message table holds rows 0..115 in order");

// Returned for a number with no row, so callers always get a printable text.
std::string NotFoundText(int number) {
    return "ID:" + std::to_string(number) + " not found";
}

// One parsed placeholder: its kind ('d', 's' or '%'), flags and the length of its text.
struct Placeholder {
    // One of 'd', 's' or '%'; the default zero is never returned from the parser.
    char kind = 0;
    bool zeroPad = false;
    // Minimum field width; zero means no padding.
    int width = 0;
    // Characters from the '%' through the conversion letter, so "%02d" has a length of 4.
    std::size_t length = 0;
};

// More than three width digits, as in "%1234d", makes the text count as no placeholder at all.
constexpr std::size_t kMaxWidthDigits = 3;

// Parses the placeholder at pattern[pos] == '%'; nullopt when the text there is none.
std::optional<Placeholder> ParsePlaceholder(std::string_view pattern, std::size_t pos) {
    std::size_t i = pos + 1;
    if (i < pattern.size() && pattern[i] == '%') {
        // "%%" is a literal percent sign, with no flags and no argument.
        return Placeholder{'%', false, 0, 2};
    }
    Placeholder result;
    // Only the first '0' is the flag; in "%02d" the flag is set and the width is 2, and "%0d"
    // keeps the flag with a width of zero.
    if (i < pattern.size() && pattern[i] == '0') {
        result.zeroPad = true;
        ++i;
    }
    const std::size_t digitsStart = i;
    while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9') {
        result.width = result.width * 10 + (pattern[i] - '0');
        ++i;
    }
    // A '%' at or near the end of the pattern, with no conversion letter left, is not a
    // placeholder.
    if (i - digitsStart > kMaxWidthDigits || i >= pattern.size()) {
        return std::nullopt;
    }
    const char kind = pattern[i];
    if (kind != 'd' && kind != 's') {
        return std::nullopt;
    }
    // "%05s" is rejected because zero padding is meaningful only for integers.
    if (kind == 's' && result.zeroPad) {
        return std::nullopt;
    }
    result.kind = kind;
    result.length = i + 1 - pos;
    return result;
}

void AppendInteger(std::string& out, std::int64_t value, const Placeholder& placeholder) {
    // 24 bytes hold the 20 characters of the longest int64 value, sign included.
    char buffer[24];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string_view digits(buffer, static_cast<std::size_t>(end - buffer));
    const std::size_t length = digits.size();
    const std::size_t width = static_cast<std::size_t>(placeholder.width);
    // A value as wide as the field or wider is never truncated: 1234 in "%2d" stays "1234".
    if (length >= width) {
        out += digits;
    } else if (placeholder.zeroPad) {
        // Zeros go between the sign and the digits, as printf puts them.
        if (value < 0) {
            // -5 in "%03d": the digits "-5" are 2 long, so '-' is written, then one zero, then
            // "5", giving "-05".
            out += '-';
            digits.remove_prefix(1);
        }
        out.append(width - length, '0');
        out += digits;
    } else {
        // 7 in "%3d" gives "  7", padded with spaces on the left.
        out.append(width - length, ' ');
        out += digits;
    }
}

// Strings are padded with spaces on the left only, so a wider value is written in full and the
// text ends up right-aligned.
void AppendString(std::string& out, const std::string& value, const Placeholder& placeholder) {
    const std::size_t width = static_cast<std::size_t>(placeholder.width);
    if (value.size() < width) {
        out.append(width - value.size(), ' ');
    }
    out += value;
}

}  // namespace

// The span views the static table, so it stays valid for the whole run.
std::span<const UITextRow> UITextTable() {
    return kTable;
}

// Rows are matched by their number field rather than by their index.
std::optional<std::string_view> FindUIText(int number, Language language) {
    for (const UITextRow& row : kTable) {
        if (row.number == number) {
            // Any language other than Japanese gets the English column.
            return language == Language::Japanese ? row.japanese : row.english;
        }
    }
    return std::nullopt;
}

std::string GetUIText(int number, Language language) {
    const std::optional<std::string_view> text = FindUIText(number, language);
    return text.has_value() ? std::string(*text) : NotFoundText(number);
}

// Uses whatever language UILanguage reports at the time of the call.
std::string GetUIText(int number) {
    return GetUIText(number, UILanguage());
}

std::string FormatText(std::string_view pattern, std::span<const TextArg> args) {
    std::string out;
    out.reserve(pattern.size());
    auto nextArg = args.begin();
    std::size_t pos = 0;
    while (pos < pattern.size()) {
        // Text between placeholders is copied as it stands, and a pattern without any '%' is
        // copied whole.
        const std::size_t percent = pattern.find('%', pos);
        if (percent == std::string_view::npos) {
            out += pattern.substr(pos);
            break;
        }
        out += pattern.substr(pos, percent - pos);
        const std::optional<Placeholder> placeholder = ParsePlaceholder(pattern, percent);
        // A '%' that starts no placeholder is written out, and scanning carries on at the next
        // character, so the rest of the text is copied normally.
        if (!placeholder.has_value()) {
            out += '%';
            pos = percent + 1;
            continue;
        }
        const std::string_view text = pattern.substr(percent, placeholder->length);
        pos = percent + placeholder->length;
        if (placeholder->kind == '%') {
            out += '%';
            continue;
        }
        // When the arguments run out, the placeholder text itself stays in the output: "%d-%d"
        // with a single argument 3 gives "3-%d".
        if (nextArg == args.end()) {
            out += text;
            continue;
        }
        // The argument is consumed even when its type does not match the placeholder; in that case
        // the placeholder text is kept and the next placeholder takes the following argument.
        const TextArg& arg = *nextArg++;
        if (placeholder->kind == 'd' && arg.IsInteger()) {
            AppendInteger(out, arg.Integer(), *placeholder);
        } else if (placeholder->kind == 's' && !arg.IsInteger()) {
            AppendString(out, arg.String(), *placeholder);
        } else {
            out += text;
        }
    }
    return out;
}

// Both overloads do the same formatting; this one views the initializer list's elements without
// copying them.
std::string FormatText(std::string_view pattern, std::initializer_list<TextArg> args) {
    return FormatText(pattern, std::span<const TextArg>(args.begin(), args.size()));
}

// Gives the texts of the %d and %s placeholders in order, leaving out %%: "Overlapping Time:%d-%d"
// gives "%d" twice.
std::vector<std::string> ListPlaceholders(std::string_view pattern) {
    std::vector<std::string> result;
    std::size_t pos = pattern.find('%');
    while (pos != std::string_view::npos) {
        const std::optional<Placeholder> placeholder = ParsePlaceholder(pattern, pos);
        if (!placeholder.has_value()) {
            // After a '%' that is not a placeholder, the search resumes one character later, just
            // as FormatText does.
            pos = pattern.find('%', pos + 1);
            continue;
        }
        if (placeholder->kind != '%') {
            result.emplace_back(pattern.substr(pos, placeholder->length));
        }
        pos = pattern.find('%', pos + placeholder->length);
    }
    return result;
}

// An unknown number gives the not-found text, and the arguments go unused.
std::string FormatUIText(int number, Language language, std::initializer_list<TextArg> args) {
    const std::optional<std::string_view> text = FindUIText(number, language);
    return text.has_value() ? FormatText(*text, args) : NotFoundText(number);
}

// Formats in the language UILanguage reports at the time of the call.
std::string FormatUIText(int number, std::initializer_list<TextArg> args) {
    return FormatUIText(number, UILanguage(), args);
}

}  // namespace zqx
