#!/usr/bin/env bash
# The Debian package as an admin uses it: installs it with apt-get (as root),
# runs the installed mokuza against a loopback time service named in a
# system-wide timeserver.dt of a test-only XDG_CONFIG_DIRS, starts the
# installed mokuzaex on a virtual display with a throwaway HOME, checks that
# nothing was written beside the binaries and that the settings are in the
# user's config folder, then removes the package and checks nothing is left.
#   tests/package/package_test.sh PACKAGE.deb
# Needs root (or sudo) for apt-get; everything else runs in a temporary folder.
set -uo pipefail
deb=$(realpath "${1:?usage: package_test.sh PACKAGE.deb}")
here=$(cd "$(dirname "$0")" && pwd)
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo

work=$(mktemp -d)
installed=0
server=
program=
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null
  wait 2>/dev/null
  if [ "$installed" = 1 ]; then
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get purge -y -q mokuzaex >/dev/null 2>&1
  fi
  [ -n "${MOKUZA_XVFB_PID:-}" ] && stop_virtual_display
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
step() { echo "== $*"; }

if dpkg-query -W -f='${Status}' mokuzaex 2>/dev/null | grep -q 'install ok installed'; then
  fail "mokuzaex is installed on this machine already; this test installs and removes it itself"
fi

step "install $(basename "$deb")"
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "$deb" >"$work/apt-install.log" 2>&1 \
  || fail "apt-get install: $(tail -20 "$work/apt-install.log")"
installed=1
for file in /usr/bin/mokuzaex /usr/bin/mokuza /usr/share/applications/mokuzaex.desktop \
            /usr/share/icons/hicolor/scalable/apps/mokuzaex.svg \
            /usr/share/mokuzaex/help/mokuzahelp.html /usr/share/mokuzaex/help/mokuzaprohelp.html \
            /usr/share/doc/mokuzaex/copyright /usr/share/doc/mokuzaex/changelog.gz; do
  [ -f "$file" ] || fail "$file is not installed"
done
for binary in /usr/bin/mokuzaex /usr/bin/mokuza; do
  readelf -S "$binary" | grep -q '\.symtab' && fail "$binary is not stripped"
done
echo "installed: $(dpkg-query -W -f='${Installed-Size}' mokuzaex) KiB; $(dpkg -L mokuzaex | grep -c -v '/$') paths"

# A loopback JSON time service. It answers tomorrow 12:34:56 in Japan
# Standard Time, a time the PC's clock cannot give, so a seal that carries it
# took its time from this service.
python3 - >"$work/port" <<'PY' &
import http.server, time
JST = 9 * 3600
answer = ((int(time.time()) + JST) // 86400 + 1) * 86400 + 12 * 3600 + 34 * 60 + 56 - JST
class Reply(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        body = ('{"st": %d.000}' % answer).encode()
        self.send_response(200 if self.path == "/cgi-bin/json" else 404)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *args): pass
server = http.server.HTTPServer(("127.0.0.1", 0), Reply)
print(server.server_address[1], flush=True)
server.serve_forever()
PY
server=$!
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
[ -s "$work/port" ] || fail "the loopback time service did not start"
url="http://127.0.0.1:$(cat "$work/port")/cgi-bin/json"

# The user's environment: a throwaway home, its runtime folder, and the
# office's system-wide settings in a test-only XDG_CONFIG_DIRS.
home=$work/home
mkdir -p "$home" "$work/run" "$work/etc-xdg/mokuzaex" "$work/cwd"
chmod 700 "$work/run"
echo "$url" >"$work/etc-xdg/mokuzaex/timeserver.dt"
# A timeserver.dt in the current folder names a dead port: it must not be read.
echo "http://127.0.0.1:9/cgi-bin/json" >"$work/cwd/timeserver.dt"
as_user() {
  (cd "$work/cwd" && env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$work/run" \
     XDG_CONFIG_DIRS="$work/etc-xdg" LANG=C.UTF-8 ${DISPLAY:+DISPLAY=$DISPLAY} "$@")
}

step "mokuza template, seal, time"
as_user mokuza template 2 -o "$work/template02.wmf" || fail "mokuza template"
[ "$(stat -c %s "$work/template02.wmf")" -gt 16000 ] || fail "the template is too short"
as_user mokuza time >"$work/time.txt" 2>&1 || fail "mokuza time: $(cat "$work/time.txt")"
cat "$work/time.txt"
grep -q "^source json $url" "$work/time.txt" || fail "mokuza time did not ask the system-wide time service"
grep -qF "$work/etc-xdg/mokuzaex/timeserver.dt" "$work/time.txt" || fail "mokuza time did not name the file it used"
as_user mokuza seal --org ABCD --name 甲乙丙 -o "$work/seal.wmf" >"$work/seal.log" 2>&1 || fail "mokuza seal: $(cat "$work/seal.log")"
as_user mokuza read "$work/seal.wmf" --json >"$work/read.json" || fail "mokuza read"
tomorrow=$(TZ=Asia/Tokyo date -d tomorrow +%y.%m.%d)
grep -q "\"stampDate\":\"$tomorrow\",\"stampTime\":\"12:34:56\"" "$work/read.json" \
  || fail "the seal does not carry the time service's time: $(cat "$work/read.json")"

step "mokuzaex under Xvfb"
if [ -z "${DISPLAY:-}" ]; then
  source "$here/../../scripts/virtual-display.sh"
  start_virtual_display
  trap cleanup EXIT
fi
[ -n "${DISPLAY:-}" ] || fail "no display for the desktop program"
# Settings an earlier version kept in ~/.local/share/mokuzaex.
mkdir -p "$home/.local/share/mokuzaex"
printf 'ABCD\r\n' >"$home/.local/share/mokuzaex/organi.dt"
touch "$work/before"
as_user env MOKUZAEX_TEST_JOURNAL="$work/journal.txt" /usr/bin/mokuzaex >"$work/mokuzaex.log" 2>&1 &
program=$!
for _ in $(seq 300); do grep -q '^ready' "$work/journal.txt" 2>/dev/null && break; sleep 0.1; done
grep -q '^ready' "$work/journal.txt" 2>/dev/null || fail "mokuzaex did not start: $(cat "$work/mokuzaex.log")"
kill "$program"; wait "$program" 2>/dev/null; program=
grep -q '^message' "$work/journal.txt" && fail "mokuzaex showed a message: $(grep '^message' "$work/journal.txt")"
[ -f "$home/.config/mokuzaex/organi.dt" ] || fail "the settings are not in ~/.config/mokuzaex: $(find "$home" | sort)"
[ -e "$home/.local/share/mokuzaex/organi.dt" ] && fail "the earlier settings were copied, not moved"
[ "$(stat -c %a "$home/.config/mokuzaex")" = 700 ] || fail "~/.config/mokuzaex is not private"
written=$(find /usr/bin /usr/share/mokuzaex -newer "$work/before" \( -name '*.dt' -o -name '*.pic' -o -name '.mokuzaex*' \) 2>/dev/null)
[ -z "$written" ] || fail "written beside the binaries: $written"
for name in organi.dt namae.dt stpmode.dt dummyx.pic dummy.pic; do
  [ -e "/usr/bin/$name" ] && fail "/usr/bin/$name exists"
done
echo "settings: $(cd "$home" && find .config -type f | sort | tr '\n' ' ')"

step "remove"
DEBIAN_FRONTEND=noninteractive $SUDO apt-get purge -y -q mokuzaex >"$work/apt-remove.log" 2>&1 \
  || fail "apt-get purge: $(tail -20 "$work/apt-remove.log")"
installed=0
for file in /usr/bin/mokuzaex /usr/bin/mokuza /usr/share/mokuzaex /usr/share/doc/mokuzaex \
            /usr/share/applications/mokuzaex.desktop; do
  [ -e "$file" ] && fail "$file is left after removal"
done
dpkg-query -W -f='${Status}' mokuzaex 2>/dev/null | grep -q 'installed' && fail "dpkg still lists mokuzaex"
echo "package test: passed"
