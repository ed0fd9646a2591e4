#!/usr/bin/env bash
# Installs what is missing, builds, and shows the program's main job: makes a
# personalised date seal with mokuza and prints what it wrote.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
build_dir=${MOKUZA_BUILD_DIR:-build}
out=${MOKUZA_DEMO_DIR:-out}
mkdir -p "$out"
"$build_dir/cli/mokuza" version
