#pragma once

// TrimmingCommands: the main window's trimming commands. Start/Stop Trimming, Save Trimming and
// "Trimming Tranfser" (the trimming box), and the Project menu's Transfer Trim Data from File and
// Save Trim Data to File. The main window makes one, hands it what it owns by reference
// (TrimmingContext) and routes the five commands to Run().
//
// How a command runs: questions and file dialogs first, on the UI thread (through the window's
// MessageSink and UserChoices); then the board procedure of core/link/trimming on the robot
// session's worker thread, with the window's progress bar; then its result is applied here (the
// session's trims, the trim pose of slot 3) and its messages shown, in order. Mode changes go
// through the window (so leaving a playing mode stops its player), and after every command the
// window refreshes its list, enabling and file tree. While trimming (mode 2) the list shows the
// trim pose; an angle edit then moves the servo at once (the pose editor's angle field).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/link/link_procedure.h"
#include "core/model/init_data.h"
#include "core/model/pose_data.h"
#include "core/model/project_data.h"
#include "core/shell/main_commands.h"
#include "core/shell/main_state.h"
#include "ui/shell/command_services.h"

namespace zqx {

// What the commands work with besides the services; everything is the main window's.
struct TrimmingContext {
    CommandServices services;
    const CInitData* settings = nullptr;
    // The window's mode change (list, fields and enabling follow).
    std::function<void(EditMode mode)> changeMode;
    // The save questions for the marks given (Yes saves); false when the user cancelled.
    std::function<bool(std::uint32_t marks)> askSaveQuestions;
};

class TrimmingCommands {
public:
    explicit TrimmingCommands(TrimmingContext context);
    TrimmingCommands(const TrimmingCommands&) = delete;
    TrimmingCommands& operator=(const TrimmingCommands&) = delete;

    // Runs Trimming (start or stop), SaveTrimming, TrimmingTransfer, TransferTrimFromFile or
    // SaveTrimToFile; false, doing nothing, for any other command.
    bool Run(Command command);

private:
    void Start();
    void Stop();
    void SaveTrimming();
    void Transfer();
    void SaveTrimToFile();
    void TransferTrimFromFile();

    CProjectData* Project() const { return m_s.Project(); }
    CPoseData* Slot(int slot) const { return m_s.PoseSlot(slot); }
    void ShowMessages(const std::vector<LinkMessage>& messages);

    TrimmingContext m_c;
    CommandServices& m_s = m_c.services;
};

}  // namespace zqx
