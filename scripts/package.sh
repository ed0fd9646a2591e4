#!/usr/bin/env bash
# Builds the Debian package mokuzaex_VERSION_ARCH.deb into OUT_DIR (default
# build-package/out), checks it with lintian, and prints its size and
# Depends line. Builds in a folder of its own (build-package/, Release, no
# tests), so build/ is left as it is.
#   scripts/package.sh [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${MOKUZA_PACKAGE_BUILD_DIR:-build-package}
out_dir=${1:-$build_dir/out}

# Debian's own compiler and linker flags, hardening included.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DMOKUZA_TESTS=OFF -DMOKUZA_BENCH=OFF -DMOKUZA_FUZZ=OFF -DMOKUZA_SANITIZE=OFF -DMOKUZA_PACKAGE=ON \
  "-DCMAKE_CXX_FLAGS=$cxxflags" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" "${launcher[@]}" >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
rm -f "$build_dir"/mokuzaex_*.deb
(cd "$build_dir" && cpack -G DEB >/dev/null)

mkdir -p "$out_dir"
rm -f "$out_dir"/mokuzaex_*.deb
deb=$(ls "$build_dir"/mokuzaex_*.deb)
cp "$deb" "$out_dir/"
deb="$out_dir/$(basename "$deb")"
echo "package: $deb ($(stat -c %s "$deb") bytes)"
dpkg-deb --field "$deb" Depends | sed 's/^/Depends: /'

if command -v lintian >/dev/null; then
  # Errors fail the build; warnings and notes are shown.
  lintian --fail-on error --info "$deb"
  echo "lintian: no errors"
else
  echo "lintian is not installed: package not checked" >&2
fi
