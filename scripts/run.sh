#!/usr/bin/env bash
# Installs what is missing, builds, and runs the program: the desktop program
# mokuzaex on the user's display when there is one; otherwise (a server, a
# container) it shows the main job with mokuza: makes a personalised date
# seal and prints what it wrote.
set -euo pipefail
cd "$(dirname "$0")/.."
# What building and running need; not the test tools or LibreOffice.
bash scripts/install-deps.sh run
bash scripts/build.sh -DMOKUZA_TESTS=OFF -DMOKUZA_BENCH=OFF
build_dir=${MOKUZA_BUILD_DIR:-build}

desktop="$build_dir/app/mokuzaex"
if [ -n "${DISPLAY:-}" ] && [ -x "$desktop" ]; then
  echo "Starting the desktop program on display $DISPLAY (it ends through its menu 終了)."
  if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
    # Installed and built as root, but the program belongs on the user's
    # desktop, with the user's settings folder (~/.config/mokuzaex).
    exec sudo -u "$SUDO_USER" -H env DISPLAY="$DISPLAY" ${XAUTHORITY:+XAUTHORITY="$XAUTHORITY"} "$desktop"
  fi
  exec "$desktop"
fi
if [ -z "${DISPLAY:-}" ]; then
  echo "No display (DISPLAY is not set): showing the command-line demonstration instead of the desktop program."
else
  echo "The desktop program was not built (Qt or X11 missing): showing the command-line demonstration."
fi
out=${MOKUZA_DEMO_DIR:-out}
mokuza="$build_dir/cli/mokuza"
mkdir -p "$out"
"$mokuza" version

# A template as it ships, and the seal of organization ABCD, name 甲乙丙.
"$mokuza" template 2 -o "$out/template02.wmf"
"$mokuza" seal --org ABCD --name 甲乙丙 -o "$out/seal-ABCD.wmf"
"$mokuza" seal --org 総務部 --name 山田 -o "$out/seal-soumubu.wmf"

# What was written where: the texts and the hidden fields, found by their markers.
for f in "$out/template02.wmf" "$out/seal-ABCD.wmf" "$out/seal-soumubu.wmf"; do
  echo "$f: $(stat -c %s "$f") bytes; hidden fields:" \
    "$(grep -aoE '\*D[0-9]{2}|\*E[A-Z0-9]{6}|\*F[0-9.]{8}|\*G[0-9:]{8}|\*H[0-9. ]{4}' "$f" | tr '\n' ' ')"
done

# Pictures of the seals: mokuza render when the desktop parts are built (it
# draws the Japanese texts), otherwise libwmf, which draws Latin text only.
for f in "$out"/*.wmf; do
  png="${f%.wmf}.png"
  if "$mokuza" render "$f" -o "$png" >/dev/null 2>&1; then
    echo "picture: $png"
  elif command -v wmf2gd >/dev/null; then
    wmf2gd --maxwidth=400 --maxheight=400 --maxpect -o "$png" "$f" >/dev/null 2>&1 && echo "picture: $png (libwmf)"
  fi
done
