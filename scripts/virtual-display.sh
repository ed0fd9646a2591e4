# Sourced by the scripts that need a display: starts Xvfb and openbox on a
# free display number and stops both when the calling script ends.
start_virtual_display() {
  if ! command -v Xvfb >/dev/null; then
    echo "Xvfb is not installed; X11 tests will be skipped" >&2
    return 0
  fi
  local n=99
  while [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
  Xvfb :$n -screen 0 1920x1080x24 -nolisten tcp >/tmp/mokuza-xvfb-$n.log 2>&1 &
  MOKUZA_XVFB_PID=$!
  for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.1; done
  export DISPLAY=:$n
  export MOKUZA_TEST_DISPLAY=:$n
  if command -v openbox >/dev/null; then
    openbox >/tmp/mokuza-openbox-$n.log 2>&1 &
    MOKUZA_WM_PID=$!
    sleep 0.5
  fi
  trap stop_virtual_display EXIT
}

stop_virtual_display() {
  [ -n "${MOKUZA_WM_PID:-}" ] && kill "$MOKUZA_WM_PID" 2>/dev/null || true
  [ -n "${MOKUZA_XVFB_PID:-}" ] && kill "$MOKUZA_XVFB_PID" 2>/dev/null || true
}
