#!/usr/bin/env bash
# Runs one libFuzzer target for a while: scripts/fuzz.sh TARGET [SECONDS] [JOBS]
# TARGET is the name of a fuzz/*_fuzz.cpp file without .cpp (record_fuzz).
# Builds with clang into build-fuzz/ (or $MOKUZA_FUZZ_BUILD_DIR); the corpus
# grows in fuzz/corpus/TARGET/ under that folder, crashes land beside it.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: scripts/fuzz.sh TARGET [SECONDS] [JOBS]}
seconds=${2:-60}
jobs=${3:-1}
# The metafile player needs Qt; the other targets build faster without it.
gui=OFF
case "$target" in wmf_player_fuzz) gui=ON ;; esac
build_dir=${MOKUZA_FUZZ_BUILD_DIR:-build-fuzz}
[ "$gui" = ON ] && build_dir=${MOKUZA_FUZZ_BUILD_DIR:-build-fuzz-gui}
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMOKUZA_FUZZ=ON -DMOKUZA_GUI=$gui -DMOKUZA_TESTS=OFF -DMOKUZA_BENCH=OFF >/dev/null
fi
export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp"
cmake --build "$build_dir" --target "$target" -j"${MOKUZA_BUILD_JOBS:-2}"
corpus="$build_dir/fuzz/corpus/$target"
artifacts="$build_dir/fuzz/artifacts/$target/"
mkdir -p "$corpus" "$artifacts"
seeds=fuzz/seeds/$target
[ -d "$seeds" ] || seeds=
[ "$target" = wmf_player_fuzz ] && seeds=resources/templates
parallel=()
[ "$jobs" -gt 1 ] && parallel=(-jobs="$jobs" -workers="$jobs")
exec "$build_dir/fuzz/$target" -max_total_time="$seconds" "${parallel[@]}" \
  -artifact_prefix="$artifacts" -print_final_stats=1 "$corpus" $seeds
