# Sourced by the tool scripts: installs the packages, builds one Windows target of the
# project and starts a private wine session for it (stopped when the sourcing shell exits).
# After wine_tool_start TARGET JOB: $build is the Windows build folder and $job/wine the
# session's folder.

wine_tool_start() {
  local target=$1
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  local out=${NEMBRILL_BUILD_DIR:-$root/build}
  build="$out/windows"
  job="$out/$2"

  bash "$root/scripts/install-deps.sh"
  cmake -G Ninja -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
  ninja -C "$build" "$target"

  mkdir -p "$job/wine"
  NEMBRILL_WINE_DIR="$job/wine"
  # shellcheck source=scripts/wine-session.sh
  source "$root/scripts/wine-session.sh"
  wine_session_start
}
