#!/usr/bin/env bash
# Installs the Debian packages the project needs, and only those that are missing.
# Idempotent and quiet when everything is present; runs apt-get update only before an install.
set -euo pipefail

packages=(
    # build
    cmake ninja-build g++ pkg-config
    # tests and benchmarks
    libgtest-dev libgmock-dev libbenchmark-dev
    # command-line tool
    nlohmann-json3-dev
    # the external flash programmer, and an independent Intel HEX reader for the tests
    avrdude srecord
    # source checks
    clang-format
    # fuzzing (the "fuzz" CMake preset builds the libFuzzer targets with clang)
    clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
