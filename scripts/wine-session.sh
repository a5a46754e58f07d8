# Sourced: starts a private Xvfb display, wine prefix and persistent wine server for the
# programs that run under wine, and stops them again when the sourcing shell exits.
# Needs NEMBRILL_WINE_DIR (where the prefix lives).

wine_session_stop() {
  if [ -n "${WINEPREFIX:-}" ]; then
    wineserver -k 2>/dev/null || true
  fi
  if [ -n "${NEMBRILL_XVFB_PID:-}" ]; then
    kill "$NEMBRILL_XVFB_PID" 2>/dev/null || true
    wait "$NEMBRILL_XVFB_PID" 2>/dev/null || true
    NEMBRILL_XVFB_PID=
  fi
}

wine_session_start() {
  local display=90
  while [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ]; do
    display=$((display + 1))
  done
  Xvfb ":${display}" -screen 0 1280x1024x24 -nolisten tcp >"$NEMBRILL_WINE_DIR/xvfb.log" 2>&1 &
  NEMBRILL_XVFB_PID=$!
  trap wine_session_stop EXIT
  export DISPLAY=":${display}"
  export WINEPREFIX="$NEMBRILL_WINE_DIR/prefix"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X${display}" ] && break
    sleep 0.1
  done
  mkdir -p "$WINEPREFIX"
  wineserver -p
  wineboot -i >"$NEMBRILL_WINE_DIR/wineboot.log" 2>&1
}
