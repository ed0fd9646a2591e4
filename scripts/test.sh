#!/usr/bin/env bash
# Installs what is missing, builds for Linux and cross-builds for Windows, and
# runs every test. The X11 and LibreOffice tests get a virtual display (Xvfb)
# with openbox, started here.
# Then builds the Debian package (build-package/) and tests it installed:
# that step installs and removes the package mokuzaex as root (through sudo
# when not root); MOKUZA_PACKAGE_TEST=0 leaves it out.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
bash scripts/build.sh -DMOKUZA_TESTS=ON -DMOKUZA_BENCH=ON "$@"
build_dir=${MOKUZA_BUILD_DIR:-build}
# The portable rooms must keep compiling for Windows.
bash scripts/build-windows.sh "${MOKUZA_WINDOWS_BUILD_DIR:-build-windows}"

source scripts/virtual-display.sh
start_virtual_display

(cd "$build_dir" && ctest --output-on-failure --timeout 600 -j"$(nproc)")

if [ "${MOKUZA_PACKAGE_TEST:-1}" = 1 ]; then
  bash scripts/package.sh build-package/out
  bash tests/package/package_test.sh "$(ls build-package/out/mokuzaex_*.deb | tail -1)"
fi
