#!/usr/bin/env bash
# Throughput of mokuza scan beside grep finding the record marker over the
# same bytes, in the same run, caches warm:
#   scripts/bench-scan.sh [path/to/mokuza] [LARGE_FILE_MiB]
# 1. a folder of office documents and seal files (the fixtures, copied);
# 2. one large file: noise with seals pasted into it here and there.
set -euo pipefail
cd "$(dirname "$0")/.."
mokuza=$(realpath "${1:-build/cli/mokuza}")
large_mib=${2:-512}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

seal="$work/seal.wmf"
# Offline the seal takes the PC's date with a notice on stderr; the seal is made.
"$mokuza" seal --org 総務部 --name 山田 --date 06.08.25 --user-code ABCDEF --text 見積書 -o "$seal" >/dev/null 2>&1

mkdir "$work/folder"
for i in $(seq 1 400); do
  cp tests/fixtures/stamped.xlsx "$work/folder/book$i.xlsx"
  cp tests/fixtures/stamped.ods "$work/folder/book$i.ods"
  cp tests/fixtures/stamped-emf.xlsx "$work/folder/emf$i.xlsx"
  cp "$seal" "$work/folder/seal$i.wmf"
  head -c 200000 /dev/urandom >"$work/folder/noise$i.bin"
done

# Noise with a seal every 64 MiB.
large="$work/large.bin"
for i in $(seq 1 $((large_mib / 64))); do
  head -c $((64 * 1024 * 1024 - 69752)) /dev/urandom
  cat "$seal"
done >"$large"

# On a shared machine the wall clock also counts waiting for a core; the
# processor time (user + system) of the same runs is printed beside it.
measure() {  # measure COMMAND...: "WALL CPU", the best of three runs each
  local best_wall= best_cpu= times
  times=$(mktemp)
  for _ in 1 2 3; do
    # Not to /dev/null: grep then stops at the first match.
    /usr/bin/time -f "%e %U %S" -o "$times" "$@" >"$work/output" 2>&1 || true
    read -r wall user sys <"$times"
    best_wall=$(awk -v a="$wall" -v b="$best_wall" 'BEGIN { print (b == "" || a < b) ? a : b }')
    best_cpu=$(awk -v a="$user" -v s="$sys" -v b="$best_cpu" 'BEGIN { c = a + s; print (b == "" || c < b) ? c : b }')
  done
  rm -f "$times"
  echo "$best_wall $best_cpu"
}

report() {  # report LABEL BYTES "WALL CPU"
  awk -v l="$1" -v b="$2" -v t="$3" 'BEGIN { split(t, x, " "); m = b / 1048576; w = x[1] > 0 ? x[1] : 0.001; c = x[2] > 0 ? x[2] : 0.001;
    printf "%-34s %7.1f MiB  wall %6.2f s = %7.1f MiB/s  cpu %6.2f s = %7.1f MiB/s\n", l, m, x[1], m / w, x[2], m / c }'
}

compare() {  # compare LABEL "SCAN_WALL SCAN_CPU" "GREP_WALL GREP_CPU"
  awk -v l="$1" -v s="$2" -v g="$3" 'BEGIN { split(s, a, " "); split(g, b, " ");
    printf "%-34s scan takes %.1f times as long as grep (wall), %.1f times (cpu)\n", l, a[1] / (b[1] > 0 ? b[1] : 0.001), a[2] / (b[2] > 0 ? b[2] : 0.001) }'
}

folder_bytes=$(du -sb "$work/folder" | cut -f1)
large_bytes=$(stat -c %s "$large")
cat "$work/folder"/* "$large" >/dev/null  # warm the cache

echo "folder: $(ls "$work/folder" | wc -l) files; large file: $large_mib MiB"
echo "seals found: folder $("$mokuza" scan --recursive "$work/folder" | grep -c '^  種類') , large file $("$mokuza" scan "$large" | grep -c '^  種類')"
scan_folder=$(measure "$mokuza" scan --recursive "$work/folder")
grep_folder=$(measure grep -r -c -a tox121xot "$work/folder")
scan_large=$(measure "$mokuza" scan "$large")
grep_large=$(measure grep -c -a tox121xot "$large")
report "mokuza scan --recursive (folder)" "$folder_bytes" "$scan_folder"
report "grep -r -c -a tox121xot (folder)" "$folder_bytes" "$grep_folder"
report "mokuza scan (large file)" "$large_bytes" "$scan_large"
report "grep -c -a tox121xot (large file)" "$large_bytes" "$grep_large"
compare "folder:" "$scan_folder" "$grep_folder"
compare "large file:" "$scan_large" "$grep_large"
# grep reads the zip containers' compressed bytes and finds nothing in
# them; scan inflates every member and every zlib stream it finds.
