#!/usr/bin/env bash
# Source rules a compiler does not check: the core stays free of Qt and ui headers, and every
# C++ source file is formatted by .clang-format.
set -uo pipefail
cd "$(dirname "$0")/.."
status=0

if [ -d src/core ]; then
    bad=$(grep -rnE '#include *[<"](Q[A-Za-z]+|Qt[A-Za-z]*/|ui/)' src/core || true)
    if [ -n "$bad" ]; then
        echo "src/core must not include Qt or ui headers:"
        echo "$bad"
        status=1
    fi
fi

files=$(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' 2>/dev/null || true)
if [ -n "$files" ]; then
    unformatted=()
    for f in $files; do
        [ -f "$f" ] || continue
        if ! clang-format --dry-run -Werror "$f" >/dev/null 2>&1; then
            unformatted+=("$f")
        fi
    done
    if [ ${#unformatted[@]} -ne 0 ]; then
        echo "Not formatted by .clang-format (run: clang-format -i FILE):"
        printf '  %s\n' "${unformatted[@]}"
        status=1
    fi
fi
exit $status
