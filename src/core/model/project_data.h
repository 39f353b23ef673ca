#pragma once

// The open project. The main window owns exactly one CProjectData for the whole run and hands
// it to the windows that edit it. It holds the project's identity and connection settings, its
// servo table, the auxiliary sets (key assignment, G-sensor events, groups, analog motions,
// gyro settings) and the eight file lists that name the project's files. Poses, motions and
// scenarios are not held here: editors load them from the project folder by the listed names.
//
// Guarantees: the servo table exists only after EnsureServoTable (reading a project file or
// making a new one creates it) and is deleted by ClearProjectData; a project id drawn here is
// never the simulator's id 1001. The id source is injectable so that tests can script it.
//
// The project folder is a std::filesystem::path kept as it was set. Files of the project are
// reached by joining (folder / "Pose" / name), so no trailing separator is stored or needed.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/model/analog_data.h"
#include "core/model/control_data.h"
#include "core/model/event_data.h"
#include "core/model/file_list_data.h"
#include "core/model/group_data.h"
#include "core/model/jyro_data.h"
#include "core/model/servo_table.h"

namespace zqx {

// Values that belong to the program rather than to the open project, although the project file
// stores and restores them ([INIT] CTRLTYPE). The main window owns one and passes it to the
// project file reader and writer together with the project.
struct ProgramState {
    std::int32_t ControllerType = 0;  // CTRLTYPE

    bool operator==(const ProgramState&) const = default;
};

// Where project ids come from: a 32-bit number per call.
using ProjectIdSource = std::function<std::uint32_t()>;

// The default id source: a millisecond tick counter (steady clock, truncated to 32 bits).
std::uint32_t MillisecondTick();

// Draws from source until the value is not the simulator's id 1001; the 32-bit value is kept
// bit for bit in the signed project id.
std::int32_t DrawProjectId(const ProjectIdSource& source);

class CProjectData {
public:
    static constexpr std::string_view kDefaultFileName = "NewProject.prj";
    // The port name that means "no port chosen" (core/link/port_names maps it to no device).
    static constexpr std::string_view kNoComPort = "----------";
    static constexpr std::int32_t kDefaultServoTime = 10;
    static constexpr std::int32_t kSimulatorProjectId = 1001;
    static constexpr std::size_t kFileNameMax = 255;  // bytes
    static constexpr std::size_t kComPortMax = 255;   // bytes

    static constexpr std::string_view kPoseFolderName = "Pose";
    static constexpr std::string_view kMotionFolderName = "Motion";
    static constexpr std::string_view kScenarioFolderName = "Scenario";

    // A project with the settings of a new project, except the id (0 until NewProject).
    explicit CProjectData(ProjectIdSource idSource = MillisecondTick);

    CProjectData(const CProjectData&) = delete;
    CProjectData& operator=(const CProjectData&) = delete;
    CProjectData(CProjectData&&) = default;
    CProjectData& operator=(CProjectData&&) = default;

    // --- Settings ([INIT] of the project file) ---
    std::string FileName{kDefaultFileName};      // the project file's name without folder
    std::int32_t ServoSpeed = 0;                 // SVSPEED
    std::int32_t ProjectId = 0;                  // PRJID
    std::int32_t FixedId = 0;                    // FIXEDID; not 0: the project id is never redrawn
    std::int32_t ServoTime = kDefaultServoTime;  // SERVOTIME
    std::int32_t CaptureSetting = 0;             // CAP, tenths of a degree
    std::int32_t ComSpeed = 0;                   // COMSPEED, baud rate of the serial link
    std::string ComPort{kNoComPort};             // COMPORT

    // --- Project folder (set at run time, never read from the project file) ---
    const std::filesystem::path& ProjectFolder() const { return m_folder; }
    void SetProjectFolder(std::filesystem::path folder) { m_folder = std::move(folder); }
    bool HasProjectFolder() const { return !m_folder.empty(); }
    std::filesystem::path PoseFolder() const { return m_folder / kPoseFolderName; }
    std::filesystem::path MotionFolder() const { return m_folder / kMotionFolderName; }
    std::filesystem::path ScenarioFolder() const { return m_folder / kScenarioFolderName; }

    // --- Servo table ---
    // nullptr until the table is created.
    CServoTable* ServoTable() { return m_servoTable.get(); }
    const CServoTable* ServoTable() const { return m_servoTable.get(); }
    // The servo table, created empty when there is none.
    CServoTable& EnsureServoTable();

    // --- Auxiliary sets ---
    CControlData Control;  // [CTRL] key assignment
    CEventData Events;     // [EVNT] G-sensor events
    CGroupData Groups;     // [GROP]
    CAnalogData Analogs;   // [ANAL]
    CJyroData Jyros;       // [JYRO]

    // --- File lists ---
    CFileListData TrimList;              // [TRIM]
    CFileListData ParameterList;         // [PARM]
    CFileListData RevisionList;          // [REVI]
    CFileListData PoseList;              // [POSE]
    CFileListData MotionList;            // [MOTN]
    CFileListData ScenarioList;          // [SCEN]
    CFileListData MotionTransferList;    // [MTNT]
    CFileListData ScenarioTransferList;  // [SCNT]

    // Sets file name, COM port, communication speed and servo time to their new-project values
    // and draws a fresh project id. Other fields, the lists and the servo table are left as
    // they are (a new project is made on a freshly constructed object). Returns 0.
    int NewProject();
    // Draws a new project id unless the project has a fixed id; true when drawn.
    bool RenewProjectId();
    // Empties the auxiliary sets and the eight file lists and deletes the servo table. The
    // settings, the sets' revisions, threshold and expo stay.
    void ClearProjectData();

    void SetIdSource(ProjectIdSource idSource) { m_idSource = std::move(idSource); }

private:
    std::filesystem::path m_folder;
    std::unique_ptr<CServoTable> m_servoTable;
    ProjectIdSource m_idSource;
};

}  // namespace zqx
