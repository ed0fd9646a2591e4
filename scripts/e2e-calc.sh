#!/usr/bin/env bash
# End-to-end test of the desktop program with LibreOffice Calc: mokuzaex runs
# with a throwaway work folder (MOKUZAEX_WORK_FOLDER) and a local time
# service, and is driven as a person would drive it: the caret put into a
# sheet, its buttons clicked with xdotool, message boxes and password
# dialogs answered with the keyboard. What its windows show is read from the
# journal it keeps for tests (MOKUZAEX_TEST_JOURNAL, app/test_journal.h).
#
# One case needs the test driver: a seal whose record carries a document's
# full text is made by another installation (the stamp command writes
# free-text records only), so the driver pastes it; the program then reads
# it and certifies the document.
#
# Needs the display scripts/test.sh starts (Xvfb + openbox); exits 77
# (skipped) when there is no display or no LibreOffice. Screenshots of every
# step go to artifacts/e2e/.
#   bash scripts/e2e-calc.sh path/to/mokuzaex path/to/mokuza_e2e_driver path/to/mokuza
set -uo pipefail
program=${1:?mokuzaex}
driver=${2:?driver}
cli=${3:?mokuza}
root=$(cd "$(dirname "$0")/.." && pwd)
shots=${MOKUZA_E2E_SHOTS:-$root/artifacts/e2e}
[ -n "${DISPLAY:-}" ] || { echo "no DISPLAY: skipped"; exit 77; }
command -v soffice >/dev/null || { echo "no LibreOffice: skipped"; exit 77; }
mkdir -p "$shots"
rm -f "$shots"/*.png
work=$(mktemp -d /tmp/mokuza-e2e.XXXXXX)
journal=$work/journal.txt
failures=0
step=0

# How long a command may take before the test gives up on it, in tenths of a second.
readonly command_limit=200

cleanup() {
  for pid in ${program_pid:-} ${calc_pid:-} ${time_pid:-} ${note_pid:-}; do kill "$pid" 2>/dev/null; done
  sleep 0.5
  [ -n "${calc_pid:-}" ] && kill -9 "$calc_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

shot() { step=$((step + 1)); import -window root "$shots/$(printf %02d "$step")-$1.png" 2>/dev/null; }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_line() {  # expect_line TEXT LINE
  grep -qxF -- "$2" <<<"$1" || fail "expected line [$2] in:"$'\n'"$1"
}

# --- the program's journal ------------------------------------------------
journal_lines() { wc -l <"$journal"; }
# The last state block the program wrote (from its "done"/"ready" line on).
last_block() { awk '/^(done|ready)/ { block = "" } { block = block $0 "\n" } END { printf "%s", block }' "$journal"; }
# Waits until a line matching the pattern appears after line $1; prints it.
wait_for() {  # wait_for FROM-LINE PATTERN
  local from=$1 pattern=$2 found
  for _ in $(seq $command_limit); do
    found=$(tail -n +"$((from + 1))" "$journal" | grep -m1 -E -- "$pattern")
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.1
  done
  return 1
}
window_id() { last_block | awk -v w="$1" '$1 == "window" && $2 == w { print $3 }'; }
# Clicks a control where the program's last report placed it, inside its window.
click() {  # click WINDOW CONTROL
  local id xy
  id=$(window_id "$1")
  xy=$(last_block | awk -v w="$1" -v c="$2" '$1 == "place" && $2 == w && $3 == c { print $4, $5 }')
  [ -n "$id" ] && [ -n "$xy" ] || { fail "no place for $1.$2"; return 1; }
  # shellcheck disable=SC2086
  xdotool mousemove --window "$id" $xy click 1
  sleep 0.3
}
# Runs a command by its button and waits for it to end; its messages are
# answered with OK and collected in $messages, its text dialogs get $answer.
run_command() {  # run_command NAME WINDOW BUTTON [ANSWER]
  local name=$1 answer=${4:-} from line
  from=$(journal_lines)
  messages=""
  click "$2" "$3" || return 1
  while :; do
    line=$(wait_for "$from" "^(done $name|message |asked )") || { fail "$name did not end"; return 1; }
    from=$(grep -nxF -- "$line" "$journal" | tail -1 | cut -d: -f1)
    case $line in
      "done $name") break ;;
      message\ *) messages+="${line#message }"$'\n'; answer_dialog "" ;;
      asked\ *) answer_dialog "$answer" ;;
    esac
  done
}
# The newest window of the program that is neither its main window nor the
# viewer: the message box or text dialog just opened. Types the answer
# (through the clipboard, so any characters go) and presses Return.
answer_dialog() {
  local text=$1 dialog="" known
  known=" $(window_id Stamper) $(window_id Form11) $(window_id Form8) $(window_id bunshoumei) "
  for _ in $(seq 50); do
    for id in $(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null); do
      [[ $known == *" $id "* ]] || dialog=$id
    done
    [ -n "$dialog" ] && break
    sleep 0.1
  done
  [ -n "$dialog" ] || { fail "no dialog to answer"; return 1; }
  xdotool windowactivate --sync "$dialog" 2>/dev/null; sleep 0.2
  shot dialog
  if [ -n "$text" ]; then
    printf '%s' "$text" | xclip -selection clipboard -i; sleep 0.2
    xdotool key ctrl+v; sleep 0.2
  fi
  xdotool key Return
  sleep 0.3
}

# --- Calc, the time service, the program ------------------------------------
profile=$work/profile
mkdir -p "$profile/user" "$work/folder"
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

# The time service answers 2026/12/12 9:05:03 (JST), so the test knows what
# the viewer must show.
python3 - >"$work/time-port" <<'PY' &
import http.server
class Reply(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        body = b'{"st": 1797033903.0}'
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *args): pass
server = http.server.HTTPServer(("127.0.0.1", 0), Reply)
print(server.server_address[1], flush=True)
server.serve_forever()
PY
time_pid=$!
for _ in $(seq 50); do [ -s "$work/time-port" ] && break; sleep 0.1; done
echo "http://127.0.0.1:$(cat "$work/time-port")/cgi-bin/json" >"$work/folder/timeserver.dt"

calc=""
for _ in $(seq 240); do
  calc=$(xdotool search --name "Untitled 1 - LibreOffice Calc" 2>/dev/null | head -1)
  [ -n "$calc" ] && break
  sleep 0.25
done
[ -n "$calc" ] || { echo "Calc did not open"; cat "$work/soffice.log"; exit 1; }
sleep 2
focus_calc() { xdotool windowactivate --sync "$calc" 2>/dev/null; sleep 0.3; }

: >"$journal"
MOKUZAEX_WORK_FOLDER=$work/folder MOKUZAEX_TEST_JOURNAL=$journal "$program" >"$work/program.log" 2>&1 &
program_pid=$!
wait_for 0 '^ready' >/dev/null || { echo "mokuzaex did not start"; cat "$work/program.log"; exit 1; }
sleep 1
focus_calc
shot started

# --- stamping and reading back ----------------------------------------------
info_for() {  # the viewer's information box for the fixed stamp time
  local crlf='\\r\\n'  # a line break as the journal writes it, as a pattern
  printf 'text Form11 Text1 組織: 総務部%s氏名: 山田%sユーザーコード: [A-Z]{6}%s押印日: 26\\.12\\.12%s押印時刻: 09:05:03%sMokuzaEX Version: 3\\.0 %s' \
    "$crlf" "$crlf" "$crlf" "$crlf" "$crlf" "$crlf"
}
escaped() { python3 -c 'import sys; t=open(sys.argv[1],encoding="utf-8",newline="").read(); print(t.replace("\\","\\\\").replace("\r","\\r").replace("\n","\\n"), end="")' "$1"; }

# Types into one of the main window's boxes as a person pasting would.
fill_box() {  # fill_box CONTROL FILE
  click Stamper "$1"
  xdotool key ctrl+a; sleep 0.1
  if [ -s "$2" ]; then
    xclip -selection clipboard -i <"$2"; sleep 0.2
    xdotool key ctrl+v
  else
    xdotool key Delete
  fi
  sleep 0.3
}

# stamp_and_view NAME TEXTFILE [PASSWORD]
stamp_and_view() {
  local name=$1 text=$2 password=${3:-} block
  if [ -n "$password" ]; then
    click Stamper Option3
    printf '%s' "$password" >"$work/password.txt"
    fill_box Text4 "$work/password.txt"
  else
    click Stamper Option4
  fi
  fill_box Text3 "$text"
  # The user puts the caret into an empty cell below the last seal.
  focus_calc
  xdotool key Escape; sleep 0.2
  for _ in 1 2 3 4 5 6 7; do xdotool key Down; done
  sleep 0.3
  run_command stamp Stamper Command1
  [ -z "$messages" ] || fail "$name: stamp said $messages"
  # Only the metafile forms, which carry the record: a program preferring a
  # bitmap would paste a seal without it.
  local targets
  targets=$(xclip -selection clipboard -t TARGETS -o 2>/dev/null)
  grep -qi 'png\|bmp\|jpeg' <<<"$targets" && fail "$name: the seal was offered as a bitmap: $targets"
  grep -qF 'application/x-openoffice-wmf' <<<"$targets" || fail "$name: no metafile target: $targets"
  expect_line "$(last_block)" "visible Stamper 1"
  expect_line "$(last_block)" "visible Form8 0"
  [ -e "$work/folder/dummyx.pic" ] && fail "$name: dummyx.pic left behind"
  shot "stamped-$name"

  # Calc left the pasted seal selected: read it back.
  run_command view Stamper Command2 "$password"
  [ -z "$messages" ] || fail "$name: view said $messages"
  block=$(last_block)
  grep -qxE -- "$(info_for)" <<<"$block" || fail "$name: information box: $(grep 'Form11 Text1' <<<"$block")"
  expect_line "$block" "$(printf 'text Form11 Text2 %s' "$(escaped "$text")")"
  expect_line "$block" "text bunshoumei Text1     2026.12.12 09:05:03"
  expect_line "$block" "shown Form11 Command5 0"
  expect_line "$block" "visible Form11 1"
  expect_line "$block" "visible Stamper 0"
  shot "viewed-$name"
  click Form11 Command2  # Back
}

# Comparison: the text the user copied beforehand against the selected seal.
compare_with() {  # compare_with TEXTFILE EXPECTED-MESSAGE
  xclip -selection clipboard -i <"$1"
  sleep 0.3
  focus_calc
  run_command compare Stamper Command3 'ﾊﾟｽ'
  expect_line "$messages" "$2"
  shot compared
  click Form11 Command2  # Back from the waiting viewer
}

# Text copied out of the viewer's text box just before a stamp: the seal
# must still reach the sheet, and the stamp must say so when it does not.
copy_from_viewer_then_stamp() {  # copy_from_viewer_then_stamp TEXTFILE
  local block
  focus_calc
  run_command view Stamper Command2
  click Form11 Text2
  xdotool key ctrl+a; xdotool key ctrl+c; sleep 0.2
  click Form11 Command2  # Back
  focus_calc
  xdotool key Escape; sleep 0.2
  for _ in 1 2 3 4 5 6 7; do xdotool key Down; done
  run_command stamp Stamper Command1
  [ -z "$messages" ] || fail "stamp after copying from the viewer said $messages"
  shot stamped-after-viewer-copy
  run_command view Stamper Command2
  [ -z "$messages" ] || fail "view after copying from the viewer said $messages"
  block=$(last_block)
  expect_line "$block" "$(printf 'text Form11 Text2 %s' "$(escaped "$1")")"
  click Form11 Command2  # Back
}

printf 'e2e 自由文書\r\n二行目' >"$work/plain.txt"
stamp_and_view plain "$work/plain.txt"
# Calc puts LF line breaks on the clipboard; the record keeps CR LF.
printf 'e2e 自由文書\n二行目' >"$work/plain-lf.txt"
compare_with "$work/plain-lf.txt" "対象文書は印影の裏文書と一致しています。"
for try in 1 2 3; do copy_from_viewer_then_stamp "$work/plain.txt"; done

# A manual date typed in full-width mode is drawn half-width: the seal pasted
# into Calc carries 06.09.01.
mkdir -p "$work/driver"
focus_calc
xdotool key Escape; sleep 0.2
for _ in 1 2 3 4 5 6 7; do xdotool key Down; done
"$driver" stamp --manual-date '０６．０９．０１' --text-file "$work/plain.txt" --work "$work/driver" >"$work/driver.log" 2>&1 \
  || fail "full-width date: $(cat "$work/driver.log")"
sleep 0.5
shot full-width-date
focus_calc
xdotool key ctrl+c; sleep 0.8
emf=$(xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep -m1 '^application/x-openoffice-emf')
xclip -selection clipboard -t "$emf" -o >"$work/date-seal.emf" 2>/dev/null
"$cli" read "$work/date-seal.emf" --json >"$work/date-seal.json" 2>&1 || fail "full-width date: $(cat "$work/date-seal.json")"
grep -qE '"sealDate": ?"06\.09\.01"' "$work/date-seal.json" || fail "full-width date: $(cat "$work/date-seal.json")"
printf '' >"$work/empty.txt"
stamp_and_view password-empty-text "$work/empty.txt" 'pw12345'
python3 -c 'import sys; open(sys.argv[1],"w",encoding="utf-8",newline="").write("漢" * 4000 + "abcd\r\n" * 16 + "wxyz")' "$work/long.txt"
stamp_and_view 4100-characters "$work/long.txt"
printf '全角テキスト：ＡＢＣ　半角ｶﾀｶﾅ　〒①' >"$work/double.txt"
stamp_and_view double-byte "$work/double.txt" 'ﾊﾟｽ'

# A wrong password: the message, the viewer gone, the main window back.
focus_calc
run_command view Stamper Command2 'nope'
expect_line "$messages" "パスワードが正しくありません。"
expect_line "$(last_block)" "visible Form11 0"
expect_line "$(last_block)" "visible Stamper 1"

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
"$driver" paste-full-text --text-file "$work/document.txt" --work "$work/driver" >"$work/driver.log" 2>&1 \
  || fail "driver: $(cat "$work/driver.log")"
sleep 0.5
shot full-text-pasted
run_command view Stamper Command2
expect_line "$(last_block)" "shown Form11 Command5 1"
expect_line "$(last_block)" "shown Form11 Label7 1"
shot full-text-viewed
# The user clicks into the sheet, so that the whole sheet, not the selected
# seal, is what the certificate's select-all takes; the viewer stays on top.
focus_calc
xdotool key Escape; sleep 0.3
run_command certify Form11 Command5
expect_line "$(last_block)" "text bunshoumei Label1 完全に一致しています。"
expect_line "$(last_block)" "visible bunshoumei 1"
expect_line "$(last_block)" "visible Stamper 0"
shot certificate
run_command "close certificate" bunshoumei Command1
expect_line "$(last_block)" "visible bunshoumei 0"
expect_line "$(last_block)" "visible Form11 0"
expect_line "$(last_block)" "visible Stamper 1"
shot certificate-closed

# A window that is not a spreadsheet in front: the message, no reading.
xmessage -title "メモ - Text Editor" "not a spreadsheet" &
note_pid=$!
note=""
for _ in $(seq 50); do
  note=$(xdotool search --onlyvisible --pid "$note_pid" 2>/dev/null | head -1)
  [ -n "$note" ] && break
  sleep 0.1
done
xdotool windowactivate --sync "$note" 2>/dev/null; sleep 0.3
run_command view Stamper Command2
expect_line "$messages" "Excel・LibreOffice Calc以外でこの機能は使用出来ません。"
expect_line "$(last_block)" "visible Form11 0"
shot not-spreadsheet

echo "failures: $failures"
[ "$failures" -eq 0 ]
