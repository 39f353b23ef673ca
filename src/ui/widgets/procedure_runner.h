#pragma once

// ProcedureRunner: how a window runs a robot procedure (connect, formatting, robot information,
// ...) through the editor's one owner of the robot link. The main window's RobotSession
// implements it and hands it to the windows it opens, so that every procedure of the editor runs
// on the same worker thread, one at a time, over the one robot port.
//
// Run() returns when the procedure has finished: the window of the view keeps painting and
// shows the procedure's progress and status reports, but takes no input meanwhile. It hands back
// the messages the procedure reported, in order, for the caller to show; or nothing, without
// running the procedure, while another procedure runs. The procedure gets the robot port while
// the robot is connected (nullptr otherwise) and a reporter. It runs on the worker thread: it
// uses only what it holds by value and the port, and hands its result back (RunProcedure),
// never reaching into a window.

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/link/link_procedure.h"
#include "core/link/serial_port.h"

class QLabel;
class QProgressBar;
class QWidget;

namespace zqx {

// Where a procedure shows itself.
struct ProcedureView {
    QWidget* window = nullptr;         // takes no input while the procedure runs
    QProgressBar* progress = nullptr;  // shows the Progress reports, when given
    QLabel* status = nullptr;          // shows the Status reports, when given
};

class ProcedureRunner {
public:
    using Procedure = std::function<void(SerialPort* port, LinkReporter& reporter)>;

    virtual ~ProcedureRunner() = default;

    // A procedure runs now.
    virtual bool Busy() const = 0;
    // The robot port is open (the robot is connected).
    virtual bool Connected() const = 0;
    // Runs `procedure` and returns its messages; nothing, without running it, while busy.
    virtual std::optional<std::vector<LinkMessage>> Run(const ProcedureView& view,
                                                        const Procedure& procedure) = 0;
};

// A procedure's result with the messages it reported.
template <typename Result>
struct ProcedureOutcome {
    Result result;
    std::vector<LinkMessage> messages;
};

// Runs `function(port, reporter)` through `runner` and hands back what it returned; nothing when
// the runner refused.
template <typename Function>
auto RunProcedure(ProcedureRunner& runner, const ProcedureView& view, Function function)
    -> std::optional<
        ProcedureOutcome<std::invoke_result_t<Function&, SerialPort*, LinkReporter&>>> {
    using Result = std::invoke_result_t<Function&, SerialPort*, LinkReporter&>;
    std::optional<Result> result;
    std::optional<std::vector<LinkMessage>> messages =
        runner.Run(view, [&result, &function](SerialPort* port, LinkReporter& reporter) {
            result.emplace(function(port, reporter));
        });
    if (!messages.has_value() || !result.has_value()) {
        return std::nullopt;
    }
    return ProcedureOutcome<Result>{std::move(*result), std::move(*messages)};
}

}  // namespace zqx
