#!/usr/bin/env bash
# Finding a seal's record at the end of a 50 MB file of noise: the project's
# reader (in memory, and mokuza read as a whole program) beside grep -c -a
# for the record marker over the same bytes, on this machine.
# Builds into build/ (or $MOKUZA_BUILD_DIR); the sample file goes to a
# temporary folder that is removed afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${MOKUZA_BUILD_DIR:-build}
[ -f "$build_dir/CMakeCache.txt" ] || cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build_dir" --target mokuza mokuza_bench -j"${MOKUZA_BUILD_JOBS:-2}" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sample="$work/capture.bin"
"$build_dir/cli/mokuza" seal --org 総務部 --name 山田 --text "$(printf '文%.0s' $(seq 1 4100))" -o "$work/seal.wmf" >/dev/null
head -c $((50 * 1024 * 1024)) /dev/urandom >"$sample"
printf ' ' >>"$sample"
cat "$work/seal.wmf" >>"$sample"
echo "sample: $(stat -c %s "$sample") bytes (50 MiB of noise, then a seal with a 4100-character record)"

best_of() {  # best wall time in milliseconds of 5 runs of the command
  local best=""
  for _ in 1 2 3 4 5; do
    local start end ms
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    ms=$(( (end - start) / 1000000 ))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  echo "$best"
}

cat "$sample" >/dev/null  # into the page cache for both
echo "grep -c -a tox121xot:        $(best_of grep -c -a tox121xot "$sample") ms (best of 5)"
echo "mokuza read --json:          $(best_of "$build_dir/cli/mokuza" read "$sample" --json) ms (best of 5, whole program: read the file, find, parse)"
MOKUZA_BENCH_READ_FILE="$sample" "$build_dir/bench/mokuza_bench" --benchmark_filter='AtEnd|WholeFile' --benchmark_min_time=1
