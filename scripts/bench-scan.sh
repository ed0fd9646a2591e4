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

seconds() {  # seconds COMMAND...: best of three wall-clock runs
  local best=
  for _ in 1 2 3; do
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s.%N)
    best=$(echo "$end - $start" | bc -l | awk -v b="$best" '{ if (b == "" || $1 < b) print $1; else print b }')
  done
  echo "$best"
}

report() {  # report LABEL BYTES SECONDS
  awk -v l="$1" -v b="$2" -v s="$3" 'BEGIN { printf "%-34s %8.1f MiB in %7.3f s = %8.1f MiB/s\n", l, b / 1048576, s, b / 1048576 / s }'
}

compare() {  # compare LABEL BYTES SCAN_SECONDS GREP_SECONDS
  awk -v l="$1" -v s="$3" -v g="$4" 'BEGIN { printf "%-34s scan takes %.2f times as long as grep\n", l, s / g }'
}

folder_bytes=$(du -sb "$work/folder" | cut -f1)
large_bytes=$(stat -c %s "$large")
cat "$work/folder"/* "$large" >/dev/null  # warm the cache

echo "folder: $(ls "$work/folder" | wc -l) files; large file: $large_mib MiB"
echo "seals found: folder $("$mokuza" scan --recursive "$work/folder" | grep -c '^  種類') , large file $("$mokuza" scan "$large" | grep -c '^  種類')"
scan_folder=$(seconds "$mokuza" scan --recursive "$work/folder")
grep_folder=$(seconds grep -r -c -a tox121xot "$work/folder")
scan_large=$(seconds "$mokuza" scan "$large")
grep_large=$(seconds grep -c -a tox121xot "$large")
report "mokuza scan --recursive (folder)" "$folder_bytes" "$scan_folder"
report "grep -r -c -a tox121xot (folder)" "$folder_bytes" "$grep_folder"
report "mokuza scan (large file)" "$large_bytes" "$scan_large"
report "grep -c -a tox121xot (large file)" "$large_bytes" "$grep_large"
compare "folder:" "$folder_bytes" "$scan_folder" "$grep_folder"
compare "large file:" "$large_bytes" "$scan_large" "$grep_large"
# grep reads the zip containers' compressed bytes and finds nothing in
# them; scan inflates every member and every zlib stream it finds.
