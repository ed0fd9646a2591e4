#!/usr/bin/env bash
# mokuza scan beside grep -c -a for the record marker over the same bytes,
# caches warm, runs alternating (grep, scan, grep, scan, ...) so that both
# see the same load on a shared machine; medians are compared:
#   scripts/bench-scan.sh [path/to/mokuza] [RUNS]
# 1. one file of 200 MB: noise, then a seal whose record carries a
#    4100-character text (the record is found at the very end);
# 2. a folder of office documents and seal files (the fixtures, copied).
# Wall time counts waiting for a core on a busy machine; the processor time
# (user + system) of the same runs is printed beside it.
set -euo pipefail
cd "$(dirname "$0")/.."
mokuza=$(realpath "${1:-build/cli/mokuza}")
runs=${2:-11}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

seal="$work/seal.wmf"
# Offline the seal takes the PC's date with a notice on stderr; the seal is made.
"$mokuza" seal --org 総務部 --name 山田 --date 06.08.25 --user-code ABCDEF \
  --text "$(printf '文%.0s' $(seq 1 4100))" -o "$seal" >/dev/null 2>&1

large="$work/large.bin"
head -c $((200 * 1000 * 1000)) /dev/urandom >"$large"
cat "$seal" >>"$large"

mkdir "$work/folder"
for i in $(seq 1 200); do
  cp tests/fixtures/stamped.xlsx "$work/folder/book$i.xlsx"
  cp tests/fixtures/stamped.ods "$work/folder/book$i.ods"
  cp tests/fixtures/stamped-emf.xlsx "$work/folder/emf$i.xlsx"
  cp "$seal" "$work/folder/seal$i.wmf"
  head -c 200000 /dev/urandom >"$work/folder/noise$i.bin"
done
cat "$work/folder"/* "$large" >/dev/null  # into the page cache

once() {  # once COMMAND...: "WALL CPU" in seconds of one run
  local times
  times=$(mktemp)
  # Not to /dev/null: grep then stops at the first match.
  /usr/bin/time -f "%e %U %S" -o "$times" "$@" >"$work/output" 2>&1 || true
  awk '{ printf "%s %.3f\n", $1, $2 + $3 }' "$times"
  rm -f "$times"
}

median() {  # median of the numbers on stdin
  sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

compare() {  # compare LABEL BYTES "SCAN_COMMAND" "GREP_COMMAND"
  local label=$1 bytes=$2 scan_cmd=$3 grep_cmd=$4 scan_times=$work/scan.t grep_times=$work/grep.t
  : >"$scan_times"
  : >"$grep_times"
  for _ in $(seq 1 "$runs"); do
    once $grep_cmd >>"$grep_times"
    once $scan_cmd >>"$scan_times"
  done
  local sw sc gw gc
  sw=$(cut -d' ' -f1 "$scan_times" | median)
  sc=$(cut -d' ' -f2 "$scan_times" | median)
  gw=$(cut -d' ' -f1 "$grep_times" | median)
  gc=$(cut -d' ' -f2 "$grep_times" | median)
  awk -v l="$label" -v b="$bytes" -v sw="$sw" -v sc="$sc" -v gw="$gw" -v gc="$gc" -v n="$runs" 'BEGIN {
    m = b / 1048576; z = 0.001
    printf "%s (%.1f MiB, median of %d alternating runs)\n", l, m, n
    printf "  mokuza scan  wall %6.3f s  cpu %6.3f s\n", sw, sc
    printf "  grep -c -a   wall %6.3f s  cpu %6.3f s\n", gw, gc
    printf "  ratio scan/grep: wall %.2f, cpu %.2f\n", sw / (gw > 0 ? gw : z), sc / (gc > 0 ? gc : z) }'
}

echo "seals found: large file $("$mokuza" scan "$large" | grep -c '^  種類'), folder $("$mokuza" scan --recursive "$work/folder" | grep -c '^  種類')"
compare "200 MB file, record at the end" "$(stat -c %s "$large")" "$mokuza scan $large" "grep -c -a tox121xot $large"
# grep reads the zip containers' compressed bytes and finds nothing in
# them; scan inflates every member and every zlib stream it finds.
compare "folder of $(ls "$work/folder" | wc -l) files" "$(du -sb "$work/folder" | cut -f1)" \
  "$mokuza scan --recursive $work/folder" "grep -r -c -a tox121xot $work/folder"
