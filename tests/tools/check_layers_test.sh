#!/usr/bin/env bash
# The layer check passes on this checkout and refuses, on small trees, each kind of include
# against the direction: a lower core layer including a higher one, a core file including Qt, a
# ui window including the ui shell, a folder the table does not know.
set -uo pipefail
checker="$1"
source_dir="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0

expect() {  # expect <exit code> <text in the output or -> <tree folder>
    local want="$1" text="$2" tree="$3" output code
    output="$("$checker" "$tree" 2>&1)"
    code=$?
    if [ "$code" -ne "$want" ]; then
        echo "FAIL ($tree): exit $code, expected $want"
        echo "$output"
        failures=$((failures + 1))
    elif [ "$text" != "-" ] && [[ "$output" != *"$text"* ]]; then
        echo "FAIL ($tree): output lacks: $text"
        echo "$output"
        failures=$((failures + 1))
    fi
}

tree() {  # tree <name> <file> <line>...: a source tree with one file holding the lines
    local dir="$scratch/$1" file="$2"
    shift 2
    mkdir -p "$dir/src/$(dirname "$file")"
    printf '%s\n' "$@" >"$dir/src/$file"
    echo "$dir"
}

expect 0 - "$source_dir"
expect 0 - "$(tree down core/link/a.cpp '#include "core/model/pose_data.h"' '#include <vector>')"
expect 1 'src/core/model may not include "core/link/protocol.h"' \
    "$(tree up core/model/a.h '#pragma once' '#include "core/link/protocol.h"')"
expect 1 'src/core/editors may not include "core/shell/main_state.h"' \
    "$(tree cycle core/editors/a.h '#include "core/shell/main_state.h"')"
expect 1 'src/core/link may not include "core/windows/transfer_slots.h"' \
    "$(tree sideways core/link/a.h '#include "core/windows/transfer_slots.h"')"
expect 1 'src/core/base may not include Qt headers' \
    "$(tree qt core/base/a.cpp '#include <QString>')"
expect 1 'src/core/model may not include "ui/widgets/spin_field.h"' \
    "$(tree ui core/model/a.cpp '#include "ui/widgets/spin_field.h"')"
expect 1 'src/ui/windows may not include "ui/shell/main_window.h"' \
    "$(tree window ui/windows/a.cpp '#include "ui/shell/main_window.h"')"
expect 1 'src/cli may not include "sim/board/sim_board.h"' \
    "$(tree cli cli/a.cpp '#include "sim/board/sim_board.h"')"
expect 1 'has no row' "$(tree unknown core/elsewhere/a.cpp '#include <vector>')"

if [ "$failures" -ne 0 ]; then
    echo "$failures case(s) failed"
    exit 1
fi
echo "all layer cases passed"
