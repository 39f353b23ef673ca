#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test. Exit 0 only when all pass.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh
./tools/check-source.sh

cmake --preset default >/dev/null
cmake --build --preset default
ctest --preset default

# The Debian package and its file list.
./tools/check-package.sh build
