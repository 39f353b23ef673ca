#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test. Exit 0 only when all pass.
#   ./test.sh             the normal build (build/), every test, then the Debian package check
#   ./test.sh --sanitize  the whole suite built with AddressSanitizer and UndefinedBehaviorSanitizer
#                         (build-asan/), Qt and end-to-end tests included; no package check
set -euo pipefail
cd "$(dirname "$0")"

preset=default
case "${1:-}" in
    "") ;;
    --sanitize) preset=asan ;;
    *)
        echo "usage: ./test.sh [--sanitize]" >&2
        exit 2
        ;;
esac

./scripts/install-deps.sh
./tools/check-source.sh

cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"

if [ "$preset" = default ]; then
    # The Debian package and its file list.
    ./tools/check-package.sh build
fi
