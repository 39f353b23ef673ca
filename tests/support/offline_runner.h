#pragma once

// A procedure runner without a robot, for the Qt tests of windows that run procedures: it is
// never busy nor connected, counts the procedures it is asked to run and runs none.

#include <optional>
#include <vector>

#include "ui/widgets/procedure_runner.h"

namespace zqx::test {

class OfflineRunner : public ProcedureRunner {
public:
    bool Busy() const override { return false; }
    bool Connected() const override { return false; }
    std::optional<std::vector<LinkMessage>> Run(const ProcedureView&, const Procedure&) override {
        ++runs;
        return std::nullopt;
    }
    int runs = 0;
};

}  // namespace zqx::test
