#!/usr/bin/env bash
# Installs the Debian packages that building and running the program need
# ("run", for scripts/run.sh), or those and what the tests, the checks and
# the package need ("test", the default, for scripts/test.sh and CI).
# Idempotent: packages already present are left alone. Needs root (or sudo).
#   scripts/install-deps.sh [run|test]
set -euo pipefail
purpose=${1:-test}

packages=(
  # build
  build-essential cmake ninja-build pkg-config git ccache
  # libraries
  qt6-base-dev qt6-base-dev-tools libqt6svg6-dev
  qt6-translations-l10n  # Qt's own texts (dialog buttons, text box menus) in Japanese
  libcurl4-openssl-dev libzip-dev zlib1g-dev
  libcli11-dev  # the command line of mokuza
  libx11-dev libxtst-dev libxext-dev
  # fonts the seals and windows are drawn in
  fonts-ipafont-mincho fonts-ipafont-gothic fonts-ipaexfont fonts-noto-cjk fonts-dejavu-core
  # opening the help pages in the desktop's viewer
  xdg-utils
)
case "$purpose" in
  run) ;;
  test)
    packages+=(
      googletest libgtest-dev libgmock-dev libbenchmark-dev
      clang libclang-rt-14-dev
      # the Windows cross-build (scripts/build-windows.sh): MinGW-w64 and its zlib
      g++-mingw-w64-x86-64-posix libz-mingw-w64-dev
      # the desktop program's tests on a virtual display
      xvfb xauth openbox x11-utils xdotool wmctrl
      xclip  # a second program that reads and offers clipboard targets, in the X11 tests
      # independent metafile reader, used to check the templates
      libwmf-bin imagemagick
      # loopback NTP server for the time service tests
      python3
      # checking the Debian package
      lintian
    )
    if [ "${MOKUZA_WITH_OFFICE:-1}" = 1 ]; then
      packages+=(libreoffice-calc)
    fi
    ;;
  *) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac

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
