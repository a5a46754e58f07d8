#!/usr/bin/env bash
# The main job: builds NembrillV2.dll and nembrill_play, then, under wine on a private Xvfb
# display, plays the generated test video through the version-2 renderer and saves the last
# presented picture as a BMP. Installs the packages it needs first (as root).
# Arguments after the script's name go to nembrill_play (e.g. --frames 300, --surface yuy2,
# --scale 1x1, --denoise adaptive, --input clip.yuy2 720 576, --measure; --help lists them).
set -euo pipefail

# shellcheck source=scripts/wine-tool.sh
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/wine-tool.sh"
wine_tool_start nembrill_play main-job

bmp="$job/last-frame.bmp"
rm -f "$bmp"
# Run from the caller's folder, so a relative --input path means what the caller meant; the
# loader finds NembrillV2.dll beside the program.
wine "$build/nembrill_play.exe" "$bmp" "$@"
wine_session_stop
trap - EXIT
echo "main job done: the last presented picture is $bmp"
