#!/usr/bin/env bash
# Cross-builds libjpeg-turbo for the Windows program into build-windows/deps/prefix: static, with
# its SIMD code (nasm), from Debian's own source package of the library the Linux build uses
# (Debian packages no mingw-w64 libjpeg). The source entries are made from this machine's own
# apt entries, so no package registry is named here. Does nothing once the library is there.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
deps=$root/build-windows/deps
if [ -f "$deps/prefix/lib/libjpeg.a" ]; then
  exit 0
fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

if ! apt-cache showsrc libjpeg-turbo 2>/dev/null | grep -q '^Package:'; then
  echo "windows_jpeg: adding source entries beside the machine's own package entries"
  lists=/etc/apt/sources.list.d
  for sources in "$lists"/*.sources; do
    [ -f "$sources" ] || continue
    sed -e 's/^Types:.*\bdeb\b.*$/Types: deb-src/' "$sources" |
      $SUDO tee "$lists/orvanel-deb-src-$(basename "$sources")" >/dev/null
  done
  for list in /etc/apt/sources.list "$lists"/*.list; do
    [ -f "$list" ] || continue
    sed -n -e 's/^deb\s/deb-src /p' "$list" |
      $SUDO tee "$lists/orvanel-deb-src-$(basename "$list")" >/dev/null
  done
  $SUDO apt-get update -qq
fi

rm -rf "$deps/source" "$deps/build"
mkdir -p "$deps/source"
(cd "$deps/source" && apt-get source --download-only libjpeg-turbo >/dev/null 2>&1 &&
  dpkg-source -x ./*.dsc tree >/dev/null)
cmake -S "$deps/source/tree" -B "$deps/build" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
      -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF -DREQUIRE_SIMD=ON \
      -DCMAKE_INSTALL_PREFIX="$deps/prefix" -Wno-dev >/dev/null
cmake --build "$deps/build" --target install >/dev/null
echo "windows_jpeg: libjpeg-turbo $(sed -n 's/^Version: //p' "$deps"/source/*.dsc) built"
