#!/usr/bin/env bash
# Installs the Debian packages both builds and the wine test run need (as root); clang,
# lld, llvm and libwine-dev build the hosts of the platform's own compiler ABI. With
# --peers also the peer libraries nembrill_peer_bench needs (not used by the tests).
set -euo pipefail

packages=(
  cmake ninja-build g++ googletest libbenchmark-dev
  g++-mingw-w64-i686-posix
  clang lld llvm libwine-dev:i386
  wine wine32:i386 xvfb xauth
  libgl1-mesa-dri:i386 libglx-mesa0:i386 libgl1:i386
)
if [ "${1:-}" = "--peers" ]; then
  packages+=(libyuv-dev libswscale-dev libavutil-dev libopencv-core-dev libopencv-imgproc-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "installing: ${missing[*]}"
dpkg --add-architecture i386
apt-get update -q
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${packages[@]}"
