#!/usr/bin/env bash
# Installs what is needed, builds the native core (plain and with AddressSanitizer + UBSan)
# and the 32-bit Windows DLL, and runs every test: natively, then under wine on Xvfb; then
# installs the DLL into a temporary prefix and builds and runs a host against it alone.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${NEMBRILL_BUILD_DIR:-$root/build}
jobs=${NEMBRILL_JOBS:-$(nproc)}

bash "$root/scripts/install-deps.sh"

configure_and_build() {
  local dir=$1
  shift
  cmake -G Ninja -S "$root" -B "$out/$dir" "$@" >/dev/null
  ninja -C "$out/$dir" -j "$jobs"
}

configure_and_build native -DCMAKE_BUILD_TYPE=Release
configure_and_build sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNEMBRILL_SANITIZE=ON
configure_and_build windows -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake"

(cd "$out/native" && ctest --output-on-failure -j "$jobs")
(cd "$out/sanitize" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$jobs")

mkdir -p "$out/wine"
NEMBRILL_WINE_DIR="$out/wine"
# shellcheck source=scripts/wine-session.sh
source "$root/scripts/wine-session.sh"
wine_session_start
(cd "$out/windows" && ctest --output-on-failure)

# The installed layout on its own: a host of the platform's compiler ABI built against a
# fresh prefix alone, and run under wine from its bin/.
installed="$out/installed"
rm -rf "$installed"
cmake --install "$out/windows" --prefix "$installed/prefix" >/dev/null
(cd "$installed/prefix" && find . -type f | sort)
cmake -G Ninja -S "$root/tests/hosts/installed" -B "$installed/build" -DNEMBRILL_PREFIX="$installed/prefix" >/dev/null
ninja -C "$installed/build"
(cd "$installed/build" && ctest --output-on-failure)
