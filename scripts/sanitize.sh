#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs every test but the LibreOffice one (too slow under the
# sanitizers) on a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
MOKUZA_BUILD_DIR=build-asan MOKUZA_BUILD_TYPE=Debug bash scripts/build.sh -DMOKUZA_SANITIZE=ON -DMOKUZA_BENCH=OFF
# The suppressed system-library leaks are not reported on standard error,
# which the command-line tests read; our own SIGBUS handler (the scan's
# guarded mapping) chains to the default one, as it does outside ASan.
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="handle_sigbus=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
source scripts/virtual-display.sh
start_virtual_display
cd build-asan
ctest --output-on-failure --timeout 600 -j"$(nproc)" -LE e2e
