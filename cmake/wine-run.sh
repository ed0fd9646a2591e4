#!/usr/bin/env bash
# Runs a Windows program of this build under Wine (ctest's emulator for the
# cross-build). The Wine prefix is the build's own, made on first use with
# Japanese fonts standing in for the Windows ones, so no test touches the
# user's ~/.wine.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export WINEPREFIX=${MOKUZA_WINE_PREFIX:-$here/wine-prefix}
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer dialogs in a fresh prefix.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)

if [ ! -f "$WINEPREFIX/mokuza-ready" ]; then
  (
    flock 9
    if [ ! -f "$WINEPREFIX/mokuza-ready" ]; then
      "$wine" wineboot -i >/dev/null 2>&1
      for pair in "MS Gothic=IPAGothic" "MS PGothic=IPAPGothic" "MS UI Gothic=IPAPGothic" \
                  "MS Mincho=IPAMincho" "MS PMincho=IPAPMincho"; do
        "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${pair%%=*}" /t REG_SZ /d "${pair#*=}" /f >/dev/null 2>&1
      done
      touch "$WINEPREFIX/mokuza-ready"
    fi
  ) 9>"$here/wine-prefix.lock"
fi
exec "$wine" "$@"
