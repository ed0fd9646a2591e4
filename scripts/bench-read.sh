#!/usr/bin/env bash
# mokuza read beside grep -c -a for the record marker over the same file: a
# seal (4100-character record) at the end of 200 MiB of noise, caches warm.
# The two commands run alternately, several rounds, and the medians are
# compared, so a passing load on a shared machine hits both alike. Wall
# time and processor time (user + system) are both given: on a busy
# machine the wall clock also counts waiting for a core.
#   scripts/bench-read.sh [ROUNDS] [NOISE_MiB]
# Builds into build/ (or $MOKUZA_BUILD_DIR); the sample goes to a temporary
# folder that is removed afterwards. MOKUZA_VECTOR_LEVEL (plain, sse2,
# avx2) times a lower vector level.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-9}
noise_mib=${2:-200}
build_dir=${MOKUZA_BUILD_DIR:-build}
[ -f "$build_dir/CMakeCache.txt" ] || cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build_dir" --target mokuza mokuza_bench -j"${MOKUZA_BUILD_JOBS:-2}" >/dev/null
mokuza=$(realpath "$build_dir/cli/mokuza")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sample="$work/capture.bin"
# Offline the seal takes the PC's date with a notice on stderr; the seal is made.
"$mokuza" seal --org 総務部 --name 山田 --date 06.08.25 --user-code ABCDEF \
  --text "$(printf '文%.0s' $(seq 1 4100))" -o "$work/seal.wmf" >/dev/null 2>&1
head -c $((noise_mib * 1024 * 1024)) /dev/urandom >"$sample"
printf ' ' >>"$sample"  # the noise's last byte must not pair with the marker
cat "$work/seal.wmf" >>"$sample"
echo "sample: $(stat -c %s "$sample") bytes ($noise_mib MiB of noise, then a seal with a 4100-character record)"

# Both must find the record, or the timing means nothing.
[ "$(grep -c -a tox121xot "$sample")" = 1 ] || { echo "grep does not find the marker" >&2; exit 1; }
"$mokuza" read "$sample" --json >"$work/reading.json"
grep -q '"storedLength":4100' "$work/reading.json" || { echo "mokuza read does not read the record" >&2; exit 1; }

cat "$sample" >/dev/null  # into the page cache for both

times=$work/times
run() {  # run LABEL COMMAND...: appends "LABEL WALL CPU" to $times
  local label=$1 t
  shift
  t=$(mktemp)
  # Output to a file, not /dev/null: grep stops at the first match when it
  # knows its output is thrown away.
  /usr/bin/time -f "%e %U %S" -o "$t" "$@" >"$work/output"
  read -r wall user sys <"$t"
  rm -f "$t"
  echo "$label $wall $(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }')" >>"$times"
}
for _ in $(seq 1 "$rounds"); do
  run grep grep -c -a tox121xot "$sample"
  run read "$mokuza" read "$sample" --json
done

median() {  # median LABEL FIELD
  awk -v l="$1" -v f="$2" '$1 == l { print $f }' "$times" | sort -g |
    awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
grep_wall=$(median grep 2); grep_cpu=$(median grep 3)
read_wall=$(median read 2); read_cpu=$(median read 3)
echo "medians of $rounds alternating runs:"
echo "  grep -c -a tox121xot: wall $grep_wall s, cpu $grep_cpu s"
echo "  mokuza read --json:   wall $read_wall s, cpu $read_cpu s"
awk -v rw="$read_wall" -v gw="$grep_wall" -v rc="$read_cpu" -v gc="$grep_cpu" 'BEGIN {
  printf "ratio read/grep: wall %.2f, cpu %.2f\n", rw / (gw > 0 ? gw : 0.001), rc / (gc > 0 ? gc : 0.001) }'

# The reader alone, in memory, beside decoding the whole file.
MOKUZA_BENCH_READ_FILE="$sample" "$build_dir/bench/mokuza_bench" --benchmark_filter='AtEnd|WholeFile' --benchmark_min_time=1
