#!/usr/bin/env bash
# The filter's demonstration dialog: builds NembrillV2.dll and nembrill_demo, then, under wine
# on a private Xvfb display (in a prefix where wine draws the window caption itself), writes
# the demo's video and language file, shows the dialog, saves a screenshot of it as a BMP and
# closes it. Installs the packages it needs first (as root).
# Arguments after the script's name go to nembrill_demo (--seconds S). Run it with, say,
# LC_ALL=de_DE.UTF-8 to see the dialog in another system language.
set -euo pipefail

# shellcheck source=scripts/wine-tool.sh
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/wine-tool.sh"
wine_tool_start nembrill_demo demo
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null 2>&1

bmp="$job/demo-dialog.bmp"
rm -f "$bmp"
(cd "$build" && wine nembrill_demo.exe "$bmp" "$@")
wine_session_stop
trap - EXIT
echo "demo done: the screenshot of the dialog is $bmp"
