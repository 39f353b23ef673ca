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
    # the PNG icons drawn from the SVG icon, and the package checks
    librsvg2-bin dpkg-dev
    # source checks
    clang-format
    # fuzzing (the "fuzz" CMake preset builds the libFuzzer targets with clang)
    clang libclang-rt-14-dev
    # the editor: Qt 6 Widgets and Qt Test, their platform plugins (xcb, offscreen), OpenGL
    # headers that Qt's CMake files ask for, and a font with Japanese glyphs
    qt6-base-dev qt6-qpa-plugins libgl-dev fonts-ipafont-gothic
    # the 3D view: Qt's OpenGL widget, the model reader, matrix maths, and Mesa's software
    # renderer (llvmpipe) for machines without a GPU
    libqt6opengl6-dev libassimp-dev libglm-dev libgl1-mesa-dri
    # real .x models (text, binary, compressed) that the loader is tested on
    assimp-testmodels
    # Japanese texts of the toolkit's own dialogs (file dialogs)
    qt6-translations-l10n
    # a display for the editor on machines without one (run.sh, screenshots)
    xvfb xauth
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
