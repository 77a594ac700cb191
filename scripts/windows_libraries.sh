#!/usr/bin/env bash
# Cross-builds the libraries the Windows program links, static, from Debian's own source packages
# of the libraries the Linux build uses (Debian packages no mingw-w64 build of them): libjpeg-turbo
# with its SIMD code (nasm), and Little CMS. The source entries are made from this machine's own
# apt entries, so no package registry is named here.
#
# Each library is built once per machine into a cache outside the checkout
# ($ORVANEL_DEPS_CACHE, by default ~/.cache/orvanel/windows-libraries), keyed by its source
# version (the one the Linux build's -dev package was made from) and a hash of how it is built
# (its build function, the toolchain file and the compiler's version), so a fresh clone, CI's
# among them, finds it there; the libraries are then copied into build-windows/deps/prefix,
# where the toolchain looks.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
cache=${ORVANEL_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/orvanel/windows-libraries}
prefix=$root/build-windows/deps/prefix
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

# Unpacks Debian's source of package $1 at version $2 into $3/tree.
unpack() {
  local package=$1 version=$2 work=$3
  mkdir -p "$work"
  (cd "$work" && apt-get source --download-only "$package=$version" >/dev/null 2>&1 &&
    dpkg-source -x ./*.dsc tree >/dev/null 2>&1)
}

build_libjpeg_turbo() {
  local work=$1 into=$2
  cmake -S "$work/tree" -B "$work/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
        -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF -DREQUIRE_SIMD=ON \
        -DCMAKE_INSTALL_PREFIX="$into" -Wno-dev >/dev/null
  cmake --build "$work/build" --target install >/dev/null
}

build_lcms2() {
  local work=$1 into=$2
  # The library alone: its command-line tools would want libjpeg and libtiff of their own.
  (cd "$work/tree" &&
    ./configure --host=$host --prefix="$into" --enable-static --disable-shared \
      --without-jpeg --without-tiff --without-zlib CC=$host-gcc-posix >/dev/null &&
    make -C src -j "$(nproc)" install >/dev/null &&
    make -C include install >/dev/null)
}

# library PACKAGE DEV_PACKAGE BUILD_FUNCTION: the cached build of PACKAGE at the source version
# of the installed DEV_PACKAGE, made when the cache lacks it, copied into the prefix.
library() {
  local package=$1 dev_package=$2 build=$3 version recipe entry
  version=$(dpkg-query -W -f '${source:Version}' "$dev_package")
  recipe=$({ declare -f "$build"; cat cmake/mingw-w64-x86_64.cmake; $host-gcc-posix -dumpversion; } |
    sha256sum | cut -c1-12)
  entry="$cache/$package-${version//:/_}-$recipe"
  if [ ! -f "$entry/built" ]; then
    add_source_entries
    rm -rf "$entry"
    unpack "$package" "$version" "$entry/work"
    "$build" "$entry/work" "$entry/prefix"
    rm -rf "$entry/work"
    touch "$entry/built"
    echo "windows_libraries: $package $version built into $entry"
  fi
  mkdir -p "$prefix"
  cp -a "$entry/prefix/." "$prefix/"
}

library libjpeg-turbo libjpeg62-turbo-dev build_libjpeg_turbo
library lcms2 liblcms2-dev build_lcms2
