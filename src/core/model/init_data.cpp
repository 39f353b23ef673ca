/*
 * Reads and writes the program-wide settings through IniFile. Load reads the whole file, then
 * LoadFrom walks the sections CONNECT, CONTROL, FRAME, OPTION, SERVO and PROJECT in that order
 * through a Reader, which records the first broken rule in an InitResult; the walk then stops. A
 * file problem reported by IniFile replaces whatever LoadFrom found, and m_loaded is set only when
 * the final result is Ok. Save is refused until then. It checks each editable text with CheckText,
 * rereads the file from disk, overwrites only the keys the program owns and writes the file back.
 * SettingsFilePath copies the shipped file into a separate settings folder on first use.
 */
#include "core/model/init_data.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "core/base/ini_file.h"

namespace zqx {

namespace {

// Section names of the settings file; every read in LoadFrom and every write in Save goes through
// these, so both agree on the spelling.
constexpr std::string_view kConnect = "CONNECT";
constexpr std::string_view kControl = "CONTROL";
constexpr std::string_view kFrame = "FRAME";
constexpr std::string_view kOption = "OPTION";
constexpr std::string_view kServo = "SERVO";
constexpr std::string_view kProject = "PROJECT";

// Template part names share the servo table's field limit, so a NAME read here always fits a
// CServoParamData part.
constexpr std::size_t kNameMax = CServoParamData::kPartMax;  // NAME%d
// Every template row gets these values whatever the file says, and Save never writes them back.
constexpr std::int32_t kTemplateBaudRate = 115200;
constexpr double kTemplateVersion = 100.0;
constexpr std::int32_t kTemplateMargin = 2;

// Builds per-row key names with no padding, e.g. Numbered("ID", 7) gives "ID7" and
// Numbered("NAME", 12) gives "NAME12".
std::string Numbered(std::string_view key, int n) {
    return std::string(key) + std::to_string(n);
}

// %03d only sets a minimum width, so ThreeDigits("SERVO", 7) gives "SERVO007" and larger numbers
// keep all their digits; any int fits the 16-byte buffer.
std::string ThreeDigits(std::string_view prefix, int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%03d", n);
    return std::string(prefix) + buf;
}

// The explicit length 3 keeps the NUL in the search set; a plain literal would end at it, and only
// CR and LF would be searched.
bool HasLineBreakOrNul(std::string_view s) {
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// The decimal-text-to-floating conversion of the spin step: leading blanks skipped, the longest
// leading number taken, 0 when there is none. Values that are no finite number read as 0.
float ParseSpin(std::string_view text) {
    // Only spaces and tabs are skipped; any other leading character that cannot start a number
    // makes from_chars fail, giving 0.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    // from_chars accepts a leading '-' but not '+', so the plus is dropped by hand; "+2.5" reads
    // 2.5, while "+-1" is refused rather than read as -1.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return 0.0f;  // "+-1" is no number
        }
    }
    double value = 0.0;
    // from_chars stops at the first character that cannot continue the number, so "1.5deg" reads
    // 1.5; text with no number reports an error.
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)ptr;
    // "inf" and "nan" parse without error, and a finite double beyond float's range would become
    // infinite on the cast, so all of these read as 0; e.g. "1e39" gives 0.
    if (ec != std::errc() || !std::isfinite(value) ||
        std::fabs(value) > std::numeric_limits<float>::max()) {
        return 0.0f;
    }
    return static_cast<float>(value);
}

// Reads keys in load order and records the first broken rule.
class Reader {
public:
    // Holds references only: the Reader must not outlive the IniFile or the InitResult it fills,
    // which in LoadFrom share one scope with it.
    Reader(const IniFile& ini, InitResult& result) : m_ini(ini), m_result(result) {}

    std::int32_t Int(std::string_view section, std::string_view key, std::int32_t def) const {
        // Never fails; range rules are checked by the caller, which reports a broken rule through
        // Fail.
        return m_ini.GetInt(section, key, def);
    }

    // The value, or the default when missing; nothing (and the load fails) when too long.
    std::optional<std::string> Text(std::string_view section, std::string_view key,
                                    std::string_view def, std::size_t max) {
        // The default applies only when GetString returns no value.
        std::string value = m_ini.GetString(section, key).value_or(std::string(def));
        // The size is in bytes, so each byte of a multibyte character counts against max.
        if (value.size() > max) {
            Fail(InitStatus::TextTooLong, section, key,
                 "is longer than " + std::to_string(max) + " bytes");
            return std::nullopt;
        }
        return value;
    }

    // Text that must not be empty.
    std::optional<std::string> RequiredText(std::string_view section, std::string_view key,
                                            std::string_view def, std::size_t max) {
        // Emptiness is checked after the default is applied. A missing key with a non-empty
        // default therefore passes, while a missing Spin or option name, whose default is "",
        // fails.
        std::optional<std::string> value = Text(section, key, def, max);
        if (value && value->empty()) {
            Fail(InitStatus::RuleBroken, section, key, "must not be empty");
            return std::nullopt;
        }
        return value;
    }

    // Overwrites any earlier failure, but every caller returns right after Fail, so the result
    // keeps the first broken rule, e.g. "[SERVO] DIR3 must be 0 or 1".
    bool Fail(InitStatus status, std::string_view section, std::string_view key,
              const std::string& rule) {
        m_result.status = status;
        m_result.section = std::string(section);
        m_result.key = std::string(key);
        m_result.reason = "[" + m_result.section + "] " + m_result.key + " " + rule;
        return false;
    }

private:
    const IniFile& m_ini;
    InitResult& m_result;
};

// Length is tested before content, so an over-long text that also holds a line break reports
// TextTooLong.
InitStatus CheckText(std::string_view text, std::size_t max) {
    if (text.size() > max) {
        return InitStatus::TextTooLong;
    }
    if (HasLineBreakOrNul(text)) {
        return InitStatus::BadText;
    }
    return InitStatus::Ok;
}

// IniFile's name and value errors both map to BadText; ReadFailed, and any value outside the
// listed cases, falls through to FileUnreadable.
InitStatus FromFileStatus(IniStatus status) {
    switch (status) {
        case IniStatus::Ok:
            return InitStatus::Ok;
        case IniStatus::FileMissing:
            return InitStatus::FileMissing;
        case IniStatus::NotText:
            return InitStatus::FileNotText;
        case IniStatus::WriteFailed:
            return InitStatus::WriteFailed;
        case IniStatus::BadName:
        case IniStatus::BadValue:
            return InitStatus::BadText;
        case IniStatus::ReadFailed:
            break;
    }
    return InitStatus::FileUnreadable;
}

}  // namespace

// The error_code overloads keep filesystem failures from throwing. A failed create or copy is
// ignored, and the later Load then reports the missing or unreadable file.
std::filesystem::path SettingsFilePath() {
    const FileFolders folders = ProgramFileFolders();
    const std::string name(CInitData::kFileName);
    const std::filesystem::path path = folders.settings / name;
    // When both folders are the same, the shipped file is used in place and nothing is copied.
    if (folders.settings != folders.shippedSettings) {
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) {
            std::filesystem::create_directories(folders.settings, ec);
            std::filesystem::copy_file(folders.shippedSettings / name, path, ec);
        }
    }
    return path;
}

// Save builds its reasons from these phrases, e.g. "[PROJECT] LastDir a text setting is too long".
std::string_view InitStatusText(InitStatus status) {
    switch (status) {
        case InitStatus::Ok:
            return "ok";
        case InitStatus::FileMissing:
            return "settings file not found";
        case InitStatus::FileUnreadable:
            return "settings file could not be read";
        case InitStatus::FileNotText:
            return "settings file is not a text file";
        case InitStatus::RuleBroken:
            return "a setting is missing or out of range";
        case InitStatus::TextTooLong:
            return "a text setting is too long";
        case InitStatus::BadText:
            return "a text setting holds a line break";
        case InitStatus::NotLoaded:
            return "settings were not loaded";
        case InitStatus::WriteFailed:
            return "settings file could not be written";
    }
    // Reached only for a value outside the enumerators, such as one cast from a stored int.
    return "unknown status";
}

CInitData::CInitData(EnvironmentLookup environment) : m_environment(std::move(environment)) {}

InitResult CInitData::Load(const std::filesystem::path& path, const ServoCatalogue& catalogue) {
    // Cleared first, so a failed reload blocks Save just as a failed first load does.
    m_loaded = false;
    IniFile ini;
    const IniStatus fileStatus = ini.Load(path);
    // A file that cannot be read loads like an empty one (and then fails on its first required
    // key); the result names the file problem, which is what the user has to fix.
    InitResult result = LoadFrom(ini, catalogue);
    // Section and key are cleared because the key LoadFrom names is only a consequence of the file
    // problem.
    if (fileStatus != IniStatus::Ok) {
        result.status = FromFileStatus(fileStatus);
        result.section.clear();
        result.key.clear();
        result.reason = path.string() + ": " + std::string(IniStatusText(fileStatus));
    }
    m_loaded = result.Ok();
    return result;
}

// Fields are assigned as they are read, so after an early return the holder mixes new values with
// earlier ones; m_optionDefs is cleared only once the OPTION section is reached.
InitResult CInitData::LoadFrom(const IniFile& ini, const ServoCatalogue& catalogue) {
    InitResult result;
    Reader r(ini, result);

    // CONNECT
    m_family = static_cast<std::int16_t>(r.Int(kConnect, "Family", 1));
    // CONNECT values are never range-checked; Frame defaults to the smallest int32 rather than to
    // 0.
    m_type = static_cast<std::int16_t>(r.Int(kConnect, "Type", 1));
    m_frame = r.Int(kConnect, "Frame", std::numeric_limits<std::int32_t>::min());

    // CONTROL
    std::optional<std::string> text =
        r.RequiredText(kControl, "AVRDUDE", kDefaultProgrammerOptions, kProgrammerOptionsMax);
    // Each text read is followed by the same test: nullopt means Reader has already recorded the
    // failure, so the result is returned as it stands.
    if (!text) {
        return result;
    }
    m_programmerOptions = std::move(*text);
    // The int is reinterpreted as unsigned, so a negative value in the file becomes a large colour
    // value; the default fits int32 and round-trips unchanged.
    m_listColor = static_cast<std::uint32_t>(
        r.Int(kControl, "ListColor", static_cast<std::int32_t>(kDefaultListColor)));
    m_display3D = r.Int(kControl, "3DDisplay", 1);
    m_windowMode3D = r.Int(kControl, "3DWMode", 0);
    text = r.Text(kControl, "3DFile", "", kFile3DMax);
    if (!text) {
        return result;
    }
    m_file3D = std::move(*text);
    text = r.RequiredText(kControl, "Spin", "", kSpinMax);
    if (!text) {
        return result;
    }
    // Spin must be present and non-empty, but its content is not validated: text that holds no
    // number gives a spin step of 0.
    m_spinStep = ParseSpin(*text);
    // The mouse values are read without range checks; Save writes them back as they stand in
    // m_mouse3D.
    m_mouse3D.rotateSpeed = r.Int(kControl, "SpeedKaiten", 10);
    m_mouse3D.panSpeed = r.Int(kControl, "SpeedHeikouidou", 10);
    m_mouse3D.zoomSpeed = r.Int(kControl, "SpeedKakusyuku", 10);
    m_mouse3D.rotateReverse = r.Int(kControl, "RevKaiten", 1);
    m_mouse3D.panReverse = r.Int(kControl, "RevHeikouidou", 1);
    m_mouse3D.zoomReverse = r.Int(kControl, "RevKakusyuku", 1);
    m_mouse3D.rotateButton = r.Int(kControl, "BtnKaiten", 0);
    m_mouse3D.panButton = r.Int(kControl, "BtnHeikouidou", 1);
    m_mouse3D.zoomButton = r.Int(kControl, "BtnKakusyuku", 2);

    // FRAME: each key must be present (default -1) and not negative.
    const std::pair<std::string_view, std::int32_t*> frames[] = {
        {"SecFrame", &m_secFrame},
        {"MotionMinFrame", &m_motionMinFrame},
        {"MotionMaxFrame", &m_motionMaxFrame},
        {"ScenarioMinFrame", &m_servoCount},  // checked only; ServoCnt takes the storage
        {"ScenarioMaxFrame", &m_scenarioMaxFrame},
    };
    // A missing key reads as -1 and fails the same way as a negative one; e.g. an absent
    // MotionMaxFrame stops the load with "[FRAME] MotionMaxFrame must be 0 or more".
    for (const auto& [key, field] : frames) {
        *field = r.Int(kFrame, key, -1);
        if (*field < 0) {
            r.Fail(InitStatus::RuleBroken, kFrame, key, "must be 0 or more");
            return result;
        }
    }

    // OPTION
    m_optionDefs.clear();
    // Definitions are pushed in this order, so OptionDef(0..2) follows Led1, Led2, Buzzer1 and
    // each kind appears once.
    const std::pair<std::string_view, int> options[] = {
        {"Led1", tagOPTIONDEF::kLed1},
        {"Led2", tagOPTIONDEF::kLed2},
        {"Buzzer1", tagOPTIONDEF::kBuzzer},
    };
    for (const auto& [key, kind] : options) {
        text = r.RequiredText(kOption, key, "", tagOPTIONDEF::kNameMax);
        if (!text) {
            return result;
        }
        m_optionDefs.push_back(tagOPTIONDEF{kind, std::move(*text)});
    }

    // SERVO
    m_servoCount = r.Int(kServo, "ServoCnt", 20);
    if (m_servoCount <= 0) {
        r.Fail(InitStatus::RuleBroken, kServo, "ServoCnt", "must be more than 0");
        return result;
    }
    m_servoSpeed = r.Int(kServo, "SPEED", kDefaultServoSpeed);
    if (m_servoSpeed <= 0) {
        r.Fail(InitStatus::RuleBroken, kServo, "SPEED", "must be more than 0");
        return result;
    }

    // All 60 template rows, whatever the servo count says.
    for (int n = 1; n <= kTemplateRows; ++n) {
        // Rows are 0-based while keys are 1-based: row 0 reads ID1, NAME1 and so on.
        CServoParamData& row = m_templateRows[static_cast<std::size_t>(n - 1)];
        const std::string idKey = Numbered("ID", n);
        // A missing ID defaults to the row number, e.g. 5 for ID5; IDs are not checked for
        // duplicates.
        row.Id = r.Int(kServo, idKey, n);
        if (row.Id < 1) {
            r.Fail(InitStatus::RuleBroken, kServo, idKey, "must be 1 or more");
            return result;
        }
        // A missing name becomes SERVO001 to SERVO060, while Name is always S001 to S060 and is
        // never read from the file.
        text = r.RequiredText(kServo, Numbered("NAME", n), ThreeDigits("SERVO", n), kNameMax);
        if (!text) {
            return result;
        }
        row.Part = std::move(*text);
        row.Name = ThreeDigits("S", n);
        const std::string dirKey = Numbered("DIR", n);
        row.Rotate = r.Int(kServo, dirKey, 0);
        if (row.Rotate != 0 && row.Rotate != 1) {
            r.Fail(InitStatus::RuleBroken, kServo, dirKey, "must be 0 or 1");
            return result;
        }
        // Limits are kept in tenths, defaulting to plus and minus 1500, with no check that MIN
        // lies below MAX.
        row.RLimit.SetTenths(r.Int(kServo, Numbered("MAX", n), 1500));
        row.LRimit.SetTenths(r.Int(kServo, Numbered("MIN", n), -1500));
        row.InitAngle.SetTenths(r.Int(kServo, Numbered("INIT", n), 0));
        row.Type = r.Int(kServo, Numbered("TYPE", n), 0);
        row.Version.Set(kTemplateVersion);
        row.Comspeed = kTemplateBaudRate;
        row.Margine = kTemplateMargin;
        row.RevMarg = kTemplateMargin;
        // Called last, so it sees the Type just read.
        ApplyServoType(row, catalogue);
    }

    // PROJECT
    text = r.Text(kProject, "LastDir", DefaultDataPath(m_environment).string(), kDataPathMax);
    if (!text) {
        return result;
    }
    m_dataPath = std::move(*text);
    return result;
}

InitResult CInitData::Save(const std::filesystem::path& path) const {
    InitResult result;
    // Returns a copy of result, so each failure path can return it in one statement.
    auto fail = [&result](InitStatus status, std::string_view section, std::string_view key,
                          std::string reason) {
        result.status = status;
        result.section = std::string(section);
        result.key = std::string(key);
        result.reason = std::move(reason);
        return result;
    };
    // Refusing here keeps defaults from a failed or missing load from overwriting a good file.
    if (!m_loaded) {
        return fail(InitStatus::NotLoaded, "", "",
                    "settings were not loaded; the file is left as it is");
    }

    // Texts the program may have changed must still fit their fields and their line.
    for (int n = 1; n <= kTemplateRows; ++n) {
        // Only Part is checked, because Name is not among the keys Save writes.
        const std::string& name = m_templateRows[static_cast<std::size_t>(n - 1)].Part;
        const InitStatus st = CheckText(name, kNameMax);
        if (st != InitStatus::Ok) {
            const std::string key = Numbered("NAME", n);
            return fail(st, kServo, key, "[SERVO] " + key + " " + std::string(InitStatusText(st)));
        }
    }
    if (const InitStatus st = CheckText(m_dataPath, kDataPathMax); st != InitStatus::Ok) {
        return fail(st, kProject, "LastDir",
                    "[PROJECT] LastDir " + std::string(InitStatusText(st)));
    }
    if (const InitStatus st = CheckText(m_file3D, kFile3DMax); st != InitStatus::Ok) {
        return fail(st, kControl, "3DFile", "[CONTROL] 3DFile " + std::string(InitStatusText(st)));
    }

    // Update the file as it is now on disk, so that lines the program does not own stay.
    IniFile ini;
    // A missing file is accepted and Save creates it; any other read problem leaves the disk
    // untouched.
    const IniStatus loadStatus = ini.Load(path);
    if (loadStatus != IniStatus::Ok && loadStatus != IniStatus::FileMissing) {
        return fail(FromFileStatus(loadStatus), "", "",
                    path.string() + ": " + std::string(IniStatusText(loadStatus)) +
                        "; the file is left as it is");
    }

    // Only these keys are set; CONNECT, FRAME, OPTION, AVRDUDE, ListColor and Spin are never
    // written, so values in the file stay as they are.
    ini.SetInt(kServo, "ServoCnt", m_servoCount);
    ini.SetInt(kServo, "SPEED", m_servoSpeed);
    for (int n = 1; n <= kTemplateRows; ++n) {
        const CServoParamData& row = m_templateRows[static_cast<std::size_t>(n - 1)];
        ini.SetInt(kServo, Numbered("ID", n), row.Id);
        ini.SetString(kServo, Numbered("NAME", n), row.Part);
        ini.SetInt(kServo, Numbered("DIR", n), row.Rotate);
        ini.SetInt(kServo, Numbered("MAX", n), row.RLimit.Tenths());
        ini.SetInt(kServo, Numbered("MIN", n), row.LRimit.Tenths());
        ini.SetInt(kServo, Numbered("INIT", n), row.InitAngle.Tenths());
        ini.SetInt(kServo, Numbered("TYPE", n), row.Type);
    }
    ini.SetString(kProject, "LastDir", m_dataPath);
    ini.SetInt(kControl, "3DWMode", m_windowMode3D);
    ini.SetInt(kControl, "3DDisplay", m_display3D);
    ini.SetString(kControl, "3DFile", m_file3D);
    ini.SetInt(kControl, "SpeedKaiten", m_mouse3D.rotateSpeed);
    ini.SetInt(kControl, "SpeedHeikouidou", m_mouse3D.panSpeed);
    ini.SetInt(kControl, "SpeedKakusyuku", m_mouse3D.zoomSpeed);
    ini.SetInt(kControl, "RevKaiten", m_mouse3D.rotateReverse);
    ini.SetInt(kControl, "RevHeikouidou", m_mouse3D.panReverse);
    ini.SetInt(kControl, "RevKakusyuku", m_mouse3D.zoomReverse);
    ini.SetInt(kControl, "BtnKaiten", m_mouse3D.rotateButton);
    ini.SetInt(kControl, "BtnHeikouidou", m_mouse3D.panButton);
    ini.SetInt(kControl, "BtnKakusyuku", m_mouse3D.zoomButton);

    const IniStatus saveStatus = ini.Save(path);
    if (saveStatus != IniStatus::Ok) {
        return fail(InitStatus::WriteFailed, "", "",
                    path.string() + ": " + std::string(IniStatusText(saveStatus)) +
                        "; the old file is kept");
    }
    return result;
}

void CInitData::JoinServoTypes(const ServoCatalogue& catalogue) {
    for (CServoParamData& row : m_templateRows) {
        ApplyServoType(row, catalogue);
    }
}

// Indices are 0-based, unlike the keys: TemplateRow(0) is the row read from ID1.
CServoParamData* CInitData::TemplateRow(int n) {
    if (n < 0 || n >= kTemplateRows) {
        return nullptr;
    }
    return &m_templateRows[static_cast<std::size_t>(n)];
}

const CServoParamData* CInitData::TemplateRow(int n) const {
    if (n < 0 || n >= kTemplateRows) {
        return nullptr;
    }
    return &m_templateRows[static_cast<std::size_t>(n)];
}

const tagOPTIONDEF* CInitData::OptionDef(int index) const {
    // After Release there are no definitions, and every index gives nullptr.
    if (index < 0 || index >= OptionDefCount()) {
        return nullptr;
    }
    return &m_optionDefs[static_cast<std::size_t>(index)];
}

const tagOPTIONDEF* CInitData::OptionDefByKind(int kind) const {
    // A linear scan; a successful load holds each kind once, so the first match is the only one.
    for (const tagOPTIONDEF& def : m_optionDefs) {
        if (def.kind == kind) {
            return &def;
        }
    }
    return nullptr;
}

InitStatus CInitData::SetDataPath(std::string path) {
    // The whole text is checked before it is stored, so a rejected path leaves the old one in
    // place and the status says why.
    const InitStatus st = CheckText(path, kDataPathMax);
    if (st == InitStatus::Ok) {
        m_dataPath = std::move(path);
    }
    return st;
}

InitStatus CInitData::SetFile3D(std::string file) {
    const InitStatus st = CheckText(file, kFile3DMax);
    if (st == InitStatus::Ok) {
        m_file3D = std::move(file);
    }
    return st;
}

}  // namespace zqx
