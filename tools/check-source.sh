#!/usr/bin/env bash
# Source rules a compiler does not check: includes follow the layer direction (check-layers.sh:
# the core free of Qt and ui headers among them), and every C++ source file is formatted by
# .clang-format.
set -uo pipefail
cd "$(dirname "$0")/.."
status=0

if ! tools/check-layers.sh .; then
    status=1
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
