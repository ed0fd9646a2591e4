#!/usr/bin/env bash
# mokuzaex on a real X display with a window manager: the main window sits at
# the top right corner and is kept above other windows; a second start says
# "既に起動されています。" and ends, and the first instance keeps running.
# Exit 77 (skipped) without a display or the X tools.
set -uo pipefail
program=${1:?usage: desktop_program_test.sh MOKUZAEX}
[ -n "${DISPLAY:-}" ] || { echo "no display"; exit 77; }
for tool in xdotool xprop xwininfo; do command -v $tool >/dev/null || { echo "no $tool"; exit 77; }; done

work=$(mktemp -d)
first=
second=
cleanup() {
  [ -n "$second" ] && kill "$second" 2>/dev/null
  [ -n "$first" ] && kill "$first" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Waits until the journal holds a line matching the pattern (seconds).
wait_for_line() {
  local journal=$1 pattern=$2 limit=$3
  for _ in $(seq $((limit * 10))); do
    grep -q -- "$pattern" "$journal" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

mkdir -p "$work/one" "$work/two"
MOKUZAEX_WORK_FOLDER=$work/one MOKUZAEX_TEST_JOURNAL=$work/one.txt "$program" >"$work/one.log" 2>&1 &
first=$!
wait_for_line "$work/one.txt" '^ready' 30 || fail "the program did not start: $(cat "$work/one.log")"
sleep 1  # the window manager's frame and the last placement

main=$(grep -m1 '^window Stamper ' "$work/one.txt" | cut -d' ' -f3)
[ -n "$main" ] || fail "the journal names no main window"
read -r screen_width _ < <(xdotool getdisplaygeometry)
info=$(xwininfo -id "$main")
left=$(awk '/Absolute upper-left X/ { print $4 }' <<<"$info")
top=$(awk '/Absolute upper-left Y/ { print $4 }' <<<"$info")
width=$(awk '/^ *Width:/ { print $2 }' <<<"$info")
# The frame the window manager drew around it: left, right, top, bottom.
read -r frame_left frame_right frame_top _ < <(xprop -id "$main" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
frame_left=${frame_left:-0}; frame_right=${frame_right:-0}; frame_top=${frame_top:-0}
right_gap=$((screen_width - left - width - frame_right))
frame_top_edge=$((top - frame_top))
echo "main window: left $left, top $top, width $width, frame $frame_left/$frame_right/$frame_top, screen width $screen_width"
# The whole window, title bar included, at the top right corner.
[ "$right_gap" -ge 0 ] && [ "$right_gap" -le 2 ] || fail "not against the right edge (gap $right_gap px)"
[ "$frame_top_edge" -ge 0 ] && [ "$frame_top_edge" -le 2 ] || fail "title bar not at the top of the screen (frame top $frame_top_edge px)"

# Kept above: the window manager holds the state on the frame's client.
xprop -id "$main" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "not kept on top: $(xprop -id "$main" _NET_WM_STATE)"

# A second start: the message, then the end of that instance alone.
MOKUZAEX_WORK_FOLDER=$work/two MOKUZAEX_TEST_JOURNAL=$work/two.txt "$program" >"$work/two.log" 2>&1 &
second=$!
wait_for_line "$work/two.txt" '^message 既に起動されています。' 20 || fail "no message from the second start: $(cat "$work/two.txt" 2>/dev/null)"
# Answer the message box with its OK button. Space, not Return: xdotool may
# press Return through XTest and release it with a sent event once the box is
# gone, which leaves Return held in the server for the tests that follow.
for _ in $(seq 50); do
  box=$(xdotool search --all --pid "$second" --onlyvisible --name MokuzaEX 2>/dev/null | head -1)
  [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || fail "the message box did not appear"
xdotool windowactivate --sync "$box" 2>/dev/null
xdotool key --window "$box" space 2>/dev/null
for _ in $(seq 50); do kill -0 "$second" 2>/dev/null || break; sleep 0.1; done
kill -0 "$second" 2>/dev/null && fail "the second instance is still running"
second=
grep -q '^ready' "$work/two.txt" && fail "the second instance went on to start"
[ -z "$(ls -A "$work/two")" ] || fail "the second instance wrote files: $(ls "$work/two")"
kill -0 "$first" 2>/dev/null || fail "the first instance ended"
[ "$(grep -c '^message 既に起動されています。' "$work/one.txt")" -eq 0 ] || fail "the first instance showed the message"
echo "PASS"
