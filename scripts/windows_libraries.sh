#!/usr/bin/env bash
# Cross-builds the libraries the Windows program links into build-windows/deps/prefix, static,
# from Debian's own source packages of the libraries the Linux build uses (Debian packages no
# mingw-w64 build of them): libjpeg-turbo with its SIMD code (nasm), and Little CMS. The source
# entries are made from this machine's own apt entries, so no package registry is named here.
# A library already in the prefix is left alone.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
deps=$root/build-windows/deps
prefix=$deps/prefix
host=x86_64-w64-mingw32
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

add_source_entries() {
  if apt-cache showsrc libjpeg-turbo 2>/dev/null | grep -q '^Package:'; then
    return
  fi
  echo "windows_libraries: adding source entries beside the machine's own package entries"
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
}

# Unpacks Debian's source of package $1 into $deps/$1/tree and prints its version.
unpack() {
  local package=$1
  rm -rf "${deps:?}/$package"
  mkdir -p "$deps/$package"
  (cd "$deps/$package" && apt-get source --download-only "$package" >/dev/null 2>&1 &&
    dpkg-source -x ./*.dsc tree >/dev/null 2>&1)
  sed -n 's/^Version: //p' "$deps/$package"/*.dsc
}

build_libjpeg_turbo() {
  local version
  version=$(unpack libjpeg-turbo)
  cmake -S "$deps/libjpeg-turbo/tree" -B "$deps/libjpeg-turbo/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
        -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF -DREQUIRE_SIMD=ON \
        -DCMAKE_INSTALL_PREFIX="$prefix" -Wno-dev >/dev/null
  cmake --build "$deps/libjpeg-turbo/build" --target install >/dev/null
  echo "windows_libraries: libjpeg-turbo $version built"
}

build_lcms2() {
  local version
  version=$(unpack lcms2)
  # The library alone: its command-line tools would want libjpeg and libtiff of their own.
  (cd "$deps/lcms2/tree" &&
    ./configure --host=$host --prefix="$prefix" --enable-static --disable-shared \
      --without-jpeg --without-tiff --without-zlib CC=$host-gcc-posix >/dev/null &&
    make -C src -j "$(nproc)" install >/dev/null &&
    make -C include install >/dev/null)
  echo "windows_libraries: lcms2 $version built"
}

need_jpeg=false
need_lcms=false
[ -f "$prefix/lib/libjpeg.a" ] || need_jpeg=true
[ -f "$prefix/lib/liblcms2.a" ] || need_lcms=true
if ! $need_jpeg && ! $need_lcms; then
  exit 0
fi
add_source_entries
if $need_jpeg; then build_libjpeg_turbo; fi
if $need_lcms; then build_lcms2; fi
