#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. The X11 and
# LibreOffice tests get a virtual display (Xvfb) with openbox, started here.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh "$@"
build_dir=${MOKUZA_BUILD_DIR:-build}

source scripts/virtual-display.sh
start_virtual_display

cd "$build_dir"
ctest --output-on-failure --timeout 600 -j"$(nproc)"
