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
  local fifo="$NEMBRILL_WINE_DIR/xvfb.displayfd"
  rm -f "$fifo"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >"$NEMBRILL_WINE_DIR/xvfb.log" 2>&1 &
  NEMBRILL_XVFB_PID=$!
  trap wine_session_stop EXIT
  local display=
  read -r -t 30 display <"$fifo" || true
  rm -f "$fifo"
  if [ -z "$display" ] || ! kill -0 "$NEMBRILL_XVFB_PID" 2>/dev/null; then
    echo "Xvfb did not start:" >&2
    cat "$NEMBRILL_WINE_DIR/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":${display}"
  export WINEPREFIX="$NEMBRILL_WINE_DIR/prefix"
  export WINEDEBUG=-all,err+module
  export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
  mkdir -p "$WINEPREFIX"
  wineserver -p
  wineboot -i >"$NEMBRILL_WINE_DIR/wineboot.log" 2>&1
}
