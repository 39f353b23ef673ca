#pragma once

// CInitData: the program-wide settings of ZaziraDavaroZQX70.ini in the program folder.
// The application object creates it with built-in defaults; the main window fills it once at
// start-up with Load (a failed load ends the program), many windows read it while the program
// runs, a few change it (data path, 3D settings, template servo rows), and the main window
// writes it back with Save when it closes.
// Load reads the sections in a fixed order and stops at the first key that breaks its rule,
// leaving the fields read so far in place; the result names the key and the rule. Save writes
// only the keys the program owns (servo count and speed, the 60 template rows, the data path,
// the 3D settings) into the existing file, line by line in place, so every other line, comment
// and key the installation put there stays exactly as it was.
// The holder also owns the 60-row template servo table for new projects and the three option
// definitions (two LEDs, one buzzer) of the motion editor.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/program_folder.h"
#include "core/model/servo_catalogue.h"
#include "core/model/servo_table.h"

namespace zqx {

class IniFile;

// One output option of a motion keyframe.
struct tagOPTIONDEF {
    static constexpr int kLed1 = 0;
    static constexpr int kLed2 = 1;
    static constexpr int kBuzzer = 2;
    static constexpr std::size_t kNameMax = 255;

    int kind = 0;      // 0 LED 1, 1 LED 2, 2 buzzer
    std::string name;  // shown by the motion editor, as written in the settings file

    bool operator==(const tagOPTIONDEF&) const = default;
};

enum class InitStatus : int {
    Ok = 0,
    FileMissing = 1,     // Load: no settings file (the load goes on with defaults and fails)
    FileUnreadable = 2,  // the settings file could not be read, or not written over (Save)
    FileNotText = 3,     // the settings file holds NUL bytes
    RuleBroken = 4,      // Load: a key is missing or out of its range (see the result's reason)
    TextTooLong = 5,     // a text is longer than its field
    BadText = 6,         // a text holds a line break or NUL byte and cannot be stored
    NotLoaded = 7,       // Save: no successful Load yet, so there is nothing sound to write
    WriteFailed = 8,     // Save: the new file could not be written (the old one is kept)
};

std::string_view InitStatusText(InitStatus status);

struct InitResult {
    InitStatus status = InitStatus::Ok;
    std::string section;  // the section and key that failed, when a key failed
    std::string key;
    std::string reason;  // e.g. "[FRAME] MotionMaxFrame must be 0 or more"

    bool Ok() const { return status == InitStatus::Ok; }
};

// Mouse settings of the 3D view: speeds, reverse flags (1 = reversed) and the driving buttons.
struct Mouse3DSettings {
    int rotateSpeed = 0;  // SpeedKaiten
    int panSpeed = 0;     // SpeedHeikouidou
    int zoomSpeed = 0;    // SpeedKakusyuku
    int rotateReverse = 0;
    int panReverse = 0;
    int zoomReverse = 0;
    int rotateButton = 0;  // 0, 1, 2
    int panButton = 0;
    int zoomButton = 0;

    bool operator==(const Mouse3DSettings&) const = default;
};

class CInitData {
public:
    static constexpr int kTemplateRows = 60;
    static constexpr std::int32_t kDefaultServoSpeed = 115200;
    static constexpr std::uint32_t kDefaultListColor = 15787750;  // 0xF0E6E6
    static constexpr std::string_view kDefaultProgrammerOptions = "-p m128 -c stk500 -D -V";
    static constexpr std::string_view kFileName = "ZaziraDavaroZQX70.ini";
    static constexpr std::size_t kProgrammerOptionsMax = 1023;
    static constexpr std::size_t kFile3DMax = 1023;
    static constexpr std::size_t kSpinMax = 255;
    static constexpr std::size_t kDataPathMax = 2047;

    // The environment only decides the default data path (the documents folder).
    explicit CInitData(EnvironmentLookup environment = ProcessEnvironment());

    // Fills the holder from the file. The catalogue supplies the type values of the template
    // rows (JoinServoTypes).
    InitResult Load(const std::filesystem::path& path, const ServoCatalogue& catalogue);
    // Writes the program's keys into the file at `path` (created when missing), keeping every
    // other line of an existing file. Refused (NotLoaded) unless the last Load succeeded.
    InitResult Save(const std::filesystem::path& path) const;
    // Frees the option definitions (application end).
    void Release() { m_optionDefs.clear(); }
    bool IsLoaded() const { return m_loaded; }

    // Copies the catalogue's type values into every template row whose type it knows.
    void JoinServoTypes(const ServoCatalogue& catalogue);

    float SpinStep() const { return m_spinStep; }
    std::int32_t SecFrame() const { return m_secFrame; }
    std::int32_t MotionMinFrame() const { return m_motionMinFrame; }
    std::int32_t MotionMaxFrame() const { return m_motionMaxFrame; }
    std::int32_t ServoCount() const { return m_servoCount; }
    std::int32_t ScenarioMaxFrame() const { return m_scenarioMaxFrame; }
    std::int32_t ServoSpeed() const { return m_servoSpeed; }

    // Template row n (0-based), the row itself so that callers edit it in place; nullptr when n
    // is out of 0..59.
    CServoParamData* TemplateRow(int n);
    const CServoParamData* TemplateRow(int n) const;
    std::array<CServoParamData, kTemplateRows>& TemplateRows() { return m_templateRows; }
    const std::array<CServoParamData, kTemplateRows>& TemplateRows() const {
        return m_templateRows;
    }

    std::int16_t Family() const { return m_family; }
    std::int16_t Type() const { return m_type; }
    std::int32_t Frame() const { return m_frame; }

    int OptionDefCount() const { return static_cast<int>(m_optionDefs.size()); }
    // The n-th option definition, or nullptr.
    const tagOPTIONDEF* OptionDef(int index) const;
    // The first definition of this kind, or nullptr.
    const tagOPTIONDEF* OptionDefByKind(int kind) const;

    const std::string& DataPath() const { return m_dataPath; }
    // TextTooLong past 2047 bytes, BadText with a line break or NUL; the path is then unchanged.
    InitStatus SetDataPath(std::string path);
    const std::string& ProgrammerOptions() const { return m_programmerOptions; }
    std::uint32_t ListColor() const { return m_listColor; }
    std::int32_t Display3D() const { return m_display3D; }
    void SetDisplay3D(std::int32_t value) { m_display3D = value; }
    const std::string& File3D() const { return m_file3D; }
    // TextTooLong past 1023 bytes, BadText with a line break or NUL; the name is then unchanged.
    InitStatus SetFile3D(std::string file);
    std::int32_t WindowMode3D() const { return m_windowMode3D; }
    // 0: the 3D window is a top-level window of its own; other values: owned by the main
    // window. Read at start-up, so a change takes effect at the next start.
    void SetWindowMode3D(std::int32_t value) { m_windowMode3D = value; }

    const Mouse3DSettings& Mouse3D() const { return m_mouse3D; }
    void SetMouse3D(const Mouse3DSettings& settings) { m_mouse3D = settings; }
    int RotateSpeed() const { return m_mouse3D.rotateSpeed; }
    int PanSpeed() const { return m_mouse3D.panSpeed; }
    int ZoomSpeed() const { return m_mouse3D.zoomSpeed; }
    int RotateReverse() const { return m_mouse3D.rotateReverse; }
    int PanReverse() const { return m_mouse3D.panReverse; }
    int ZoomReverse() const { return m_mouse3D.zoomReverse; }
    int RotateButton() const { return m_mouse3D.rotateButton; }
    int PanButton() const { return m_mouse3D.panButton; }
    int ZoomButton() const { return m_mouse3D.zoomButton; }

private:
    // The load steps over an already read file; `result` names the first broken rule.
    InitResult LoadFrom(const IniFile& ini, const ServoCatalogue& catalogue);

    float m_spinStep = 0.0f;
    std::int32_t m_secFrame = 0;
    std::int32_t m_motionMinFrame = 0;
    std::int32_t m_motionMaxFrame = 0;
    // Filled by ScenarioMinFrame, then by ServoCnt: the settings never keep a scenario minimum.
    std::int32_t m_servoCount = 0;
    std::int32_t m_scenarioMaxFrame = 0;
    std::int32_t m_servoSpeed = kDefaultServoSpeed;
    std::array<CServoParamData, kTemplateRows> m_templateRows{};
    std::int16_t m_family = 0;
    std::int16_t m_type = 0;
    std::int32_t m_frame = 0;
    std::vector<tagOPTIONDEF> m_optionDefs;
    std::string m_dataPath;
    std::string m_programmerOptions;
    std::uint32_t m_listColor = kDefaultListColor;
    std::int32_t m_display3D = 0;
    std::string m_file3D;
    std::int32_t m_windowMode3D = 0;
    Mouse3DSettings m_mouse3D;

    EnvironmentLookup m_environment;
    bool m_loaded = false;
};

// The program's settings file: CInitData::kFileName in the settings folder of
// ProgramFileFolders(). When that is not the folder of the shipped file (an installed program)
// and the file is missing there, the shipped one is copied into it first (creating the folder);
// when that copy fails the path is returned all the same and reading it reports the problem.
std::filesystem::path SettingsFilePath();

}  // namespace zqx
