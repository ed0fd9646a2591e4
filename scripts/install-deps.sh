#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
# Idempotent: packages already present are left alone. Needs root (or sudo).
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config git
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  # libraries
  qt6-base-dev qt6-base-dev-tools libqt6svg6-dev
  libcurl4-openssl-dev libzip-dev zlib1g-dev
  libx11-dev libxtst-dev libxext-dev
  # fonts the seals and windows are drawn in
  fonts-ipafont-mincho fonts-ipafont-gothic fonts-ipaexfont fonts-noto-cjk fonts-dejavu-core
  # running the desktop program and its tests
  xvfb xauth openbox x11-utils xdotool wmctrl
  xclip  # a second program that reads and offers clipboard targets, in the X11 tests
  # independent metafile reader, used to check the templates
  libwmf-bin imagemagick
  # loopback NTP server for the time service tests
  python3
)
if [ "${MOKUZA_WITH_OFFICE:-1}" = 1 ]; then
  packages+=(libreoffice-calc)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
