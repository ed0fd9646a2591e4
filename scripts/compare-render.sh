#!/usr/bin/env bash
# Compares our player's pictures of the seal templates with an independent
# reader's (libwmf's wmf2gd). Prints, per file, the intersection over union
# of the red pixels, the share of pixels whose class (red or not) differs, and
# how much of each picture's red lies within a few pixels of the other's.
# usage: scripts/compare-render.sh [BUILD_DIR] [FILE.wmf ...]
# libwmf cannot draw Shift_JIS text, so Japanese texts count as differences.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
shift || true
files=("$@")
[ ${#files[@]} -gt 0 ] || files=(resources/templates/seal*.wmf)
size=300
mokuza="$build_dir/cli/mokuza"
for tool in "$mokuza" wmf2gd convert python3; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '%-8s %6s %9s %9s %9s %7s\n' file iou differing covered confirmed dark
for wmf in "${files[@]}"; do
  name=$(basename "$wmf" .wmf)
  QT_QPA_PLATFORM=offscreen "$mokuza" render "$wmf" -o "$work/ours.png" --size $size >/dev/null 2>&1
  wmf2gd --maxwidth=$size --maxheight=$size --maxpect -o "$work/theirs.png" "$wmf" >/dev/null 2>&1
  for who in ours theirs; do
    # libwmf fits the drawn content to the picture, we honour the placeable
    # header's frame: compare the drawings, trimmed to their ink.
    convert "$work/$who.png" -background white -flatten -fuzz 5% -trim +repage \
      -resize "${size}x${size}!" rgb:"$work/$who.rgb"
  done
  python3 - "$work/ours.rgb" "$work/theirs.rgb" "$name" $size <<'PY'
import sys
size = int(sys.argv[4])
TOLERANCE = 3  # pixels: pen widths and fonts differ between the readers
def classes(path):
    raw = open(path, 'rb').read()
    red, dark = set(), 0
    for i in range(0, len(raw), 3):
        r, g, b = raw[i], raw[i + 1], raw[i + 2]
        if r > 180 and g < 120 and b < 120:
            red.add((i // 3 % size, i // 3 // size))
        dark += r < 110 and g < 110 and b < 110
    return red, dark
def near(points):
    out = set()
    for x, y in points:
        for dy in range(-TOLERANCE, TOLERANCE + 1):
            for dx in range(-TOLERANCE, TOLERANCE + 1):
                out.add((x + dx, y + dy))
    return out
ours, dark_ours = classes(sys.argv[1])
theirs, dark_theirs = classes(sys.argv[2])
iou = len(ours & theirs) / max(1, len(ours | theirs))
differ = len(ours ^ theirs) / (size * size)
covered = len(theirs & near(ours)) / max(1, len(theirs))
confirmed = len(ours & near(theirs)) / max(1, len(ours))
print('%-8s %6.3f %8.2f%% %9.3f %9.3f %5d/%d' % (sys.argv[3], iou, 100 * differ, covered, confirmed,
                                                dark_ours, dark_theirs))
PY
done
cat <<'TXT'
iou: red pixels in both / red in either; differing: pixels red in one only;
covered: their red pixels with ours within 3 px; confirmed: our red pixels
with theirs within 3 px; dark: near-black pixels in ours/theirs (markers,
hidden fields).
TXT
