#!/usr/bin/env bash
# End-to-end test with LibreOffice Calc: stamps seals into a new sheet with
# the real X11 platform, reads them back, compares and certifies. Needs the
# display scripts/test.sh starts (Xvfb + openbox); exits 77 (skipped) when
# there is no display or no LibreOffice. Screenshots go to artifacts/e2e/.
#   bash scripts/e2e-calc.sh path/to/mokuza_e2e_driver
set -uo pipefail
driver=${1:?driver}
root=$(cd "$(dirname "$0")/.." && pwd)
shots=$root/artifacts/e2e
[ -n "${DISPLAY:-}" ] || { echo "no DISPLAY: skipped"; exit 77; }
command -v soffice >/dev/null || { echo "no LibreOffice: skipped"; exit 77; }
mkdir -p "$shots"
rm -f "$shots"/*.png
work=$(mktemp -d /tmp/mokuza-e2e.XXXXXX)
failures=0
step=0

cleanup() {
  [ -n "${calc_pid:-}" ] && kill "$calc_pid" 2>/dev/null
  sleep 0.5
  [ -n "${calc_pid:-}" ] && kill -9 "$calc_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

shot() { step=$((step + 1)); import -window root "$shots/$(printf %02d "$step")-$1.png" 2>/dev/null; }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_line() {  # expect_line OUTPUT LINE
  grep -qxF -- "$2" <<<"$1" || fail "expected line [$2] in: $1"
}

# A fresh profile with the first-start dialogs switched off.
profile=$work/profile
mkdir -p "$profile/user"
cat >"$profile/user/registrymodifications.xcu" <<'XCU'
<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="ShowTipOfTheDay" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="FirstRun" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Setup/Office"><prop oor:name="ooSetupInstCompleted" oor:op="fuse"><value>true</value></prop></item>
</oor:items>
XCU
SAL_USE_VCLPLUGIN=gen soffice --calc --norestore --nologo "-env:UserInstallation=file://$profile" >"$work/soffice.log" 2>&1 &
calc_pid=$!
calc=""
for _ in $(seq 240); do
  calc=$(xdotool search --name "Untitled 1 - LibreOffice Calc" 2>/dev/null | head -1)
  [ -n "$calc" ] && break
  sleep 0.25
done
[ -n "$calc" ] || { echo "Calc did not open"; cat "$work/soffice.log"; exit 1; }
sleep 2
focus_calc() { xdotool windowactivate --sync "$calc" 2>/dev/null; sleep 0.3; }
focus_calc
shot calc-open

run() {  # run LOG ARGS...: the driver with the work folder; output in $out
  local log=$1; shift
  out=$("$driver" "$@" --work "$work/folder" 2>"$work/$log.err")
  echo "--- $log"; echo "$out"
}
mkdir -p "$work/folder"

info_for() {  # the viewer's information box for the fixed stamp time
  printf '組織: 総務部\\r\\n氏名: 山田\\r\\nユーザーコード: ETESTS\\r\\n押印日: 26.12.12\\r\\n押印時刻: 09:05:03\\r\\nMokuzaEX Version: 3.0 \\r\\n'
}
escaped() { python3 -c 'import sys; t=open(sys.argv[1],encoding="utf-8",newline="").read(); print(t.replace("\\","\\\\").replace("\r","\\r").replace("\n","\\n"), end="")' "$1"; }

# stamp_and_view NAME TEXTFILE [PASSWORD]
stamp_and_view() {
  local name=$1 text=$2 password=${3:-}
  focus_calc
  # The user puts the caret into an empty cell below the last seal.
  xdotool key Escape; sleep 0.2
  for _ in 1 2 3 4 5 6 7; do xdotool key Down; done
  sleep 0.3
  if [ -n "$password" ]; then run "stamp-$name" stamp --text-file "$text" --password "$password"
  else run "stamp-$name" stamp --text-file "$text"; fi
  expect_line "$out" "OUTCOME 0"
  shot "stamped-$name"
  sleep 0.5
  if [ -n "$password" ]; then run "view-$name" view --answer "$password" --out "$work/view.txt"
  else run "view-$name" view --out "$work/view.txt"; fi
  expect_line "$out" "OUTCOME 0"
  [ -n "$password" ] && expect_line "$out" "ASKED 印影情報には閲覧用パスワードが設定されています。パスワードを入力して下さい。"
  local view; view=$(cat "$work/view.txt")
  expect_line "$view" "$(printf 'info\t%s' "$(info_for)")"
  expect_line "$view" "$(printf 'text\t%s' "$(escaped "$text")")"
  expect_line "$view" "$(printf 'timestamp\t    2026.12.12 09:05:03')"
  expect_line "$view" "$(printf 'fulltext\t0')"
  # Calc holds a picture, still selected: the view's Ctrl+C left its copy.
  xclip -selection clipboard -o -t TARGETS >"$work/targets.txt" 2>/dev/null
  grep -q 'application/x-openoffice-emf' "$work/targets.txt" || fail "$name: no picture copied from Calc"
  shot "viewed-$name"
}

printf 'e2e 自由文書\r\n二行目' >"$work/plain.txt"
stamp_and_view plain "$work/plain.txt"
printf '' >"$work/empty.txt"
stamp_and_view password-empty-text "$work/empty.txt" 'pw12345'
python3 -c 'import sys; open(sys.argv[1],"w",encoding="utf-8",newline="").write("漢" * 4000 + "abcd\r\n" * 16 + "wxyz")' "$work/long.txt"
stamp_and_view 4100-characters "$work/long.txt"
printf '全角テキスト：ＡＢＣ　半角ｶﾀｶﾅ　〒①' >"$work/double.txt"
stamp_and_view double-byte "$work/double.txt" 'ﾊﾟｽ'

# A wrong password shows the message and nothing else.
run view-wrong-password view --answer 'nope' --out "$work/view.txt"
expect_line "$out" "MESSAGE パスワードが正しくありません。"

# Comparison: the text the user copied beforehand against the selected seal.
compare_with() {  # compare_with TEXTFILE EXPECTED-MESSAGE
  xclip -selection clipboard -i <"$1"
  sleep 0.3
  focus_calc
  run compare compare --answer 'ﾊﾟｽ'
  expect_line "$out" "MESSAGE $2"
  shot compared
}
compare_with "$work/double.txt" "対象文書は印影の裏文書と一致しています。"
printf '全角テキスト：ＡＢＣ　半角ｶﾀｶﾅ　〒①\n' >"$work/other.txt"
compare_with "$work/other.txt" "対象文書は印影の裏文書と一致していません。"

# Full-text certificate: a sheet with text, a seal carrying that text.
focus_calc
xdotool key Escape; sleep 0.2; xdotool key ctrl+Home; sleep 0.2
xdotool type --delay 30 "contract text 2026"; xdotool key Return; sleep 0.5
xdotool key ctrl+a; sleep 0.3; xdotool key ctrl+c; sleep 0.8
xclip -selection clipboard -o >"$work/document.txt" 2>/dev/null
xdotool key ctrl+Home; sleep 0.3
run paste-full-text paste-full-text --text-file "$work/document.txt"
sleep 0.5
shot full-text-pasted
run certificate view --certificate --out "$work/view.txt"
expect_line "$out" "OUTCOME 0"
expect_line "$(cat "$work/view.txt")" "$(printf 'fulltext\t1')"
expect_line "$out" "CERTIFICATE 完全に一致しています。 1"
shot certificate

# A window that is not a spreadsheet: the message, and not one key for it.
run not-spreadsheet view --own-window "メモ - Text Editor"
expect_line "$out" "MESSAGE Excel以外でこの機能は使用出来ません。"
expect_line "$out" "OWN_WINDOW_TEXT []"
shot not-spreadsheet

echo "failures: $failures"
[ "$failures" -eq 0 ]
