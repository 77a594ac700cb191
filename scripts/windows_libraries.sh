#!/usr/bin/env bash
# Cross-builds the picture libraries of the Linux build for the Windows program to link, static
# (so it stays one file), from Debian's own source packages of the same versions (Debian packages
# no mingw-w64 build of them), so both programs decode with the same code:
#   zlib and libpng (PNG, with libpng's SSE2 filters);
#   libjpeg-turbo with its SIMD code (nasm), and Little CMS;
#   libwebp with its demuxer (animations) and its encoder ("save as"), no tools;
#   giflib's decoder (GIF animations), no tools;
#   libheif with only the HEVC and AV1 decoders built in: libde265 (its decoder alone) and dav1d
#   (8- and 10-bit, with its nasm code); no encoders, no plugins, no examples;
#   for news clips, x264 (8-bit 4:2:0, with its nasm code, no program) and FFmpeg's libraries
#   with only the encoders, muxers and filters the clip encoders name (and the two demuxers the
#   tests read the clips back with);
#   and the JSON library's headers, which need no build.
# Each is configured down to what the program uses (no tools or tests either), which keeps a
# fresh machine's build short. The source entries are made from this machine's own apt entries,
# so no package registry is named here.
#
# Each library is built once per machine into a cache outside the checkout
# ($ORVANEL_DEPS_CACHE, by default ~/.cache/orvanel/windows-libraries), keyed by its source
# version (the one the Linux build's -dev package was made from) and a hash of how it is built
# (its build function and the helpers it uses, the toolchain file, the compiler's version and the
# cache entries of the libraries it links), so a fresh clone, CI's among them, finds it there; the
# libraries are then copied into build-windows/deps/prefix, where the toolchain and pkg-config
# (prefix/lib/pkgconfig, whose files find their prefix relative to themselves) look.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
cache=${ORVANEL_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/orvanel/windows-libraries}
prefix=$root/build-windows/deps/prefix
toolchain=$root/cmake/mingw-w64-x86_64.cmake
host=x86_64-w64-mingw32
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# The compilers the toolchain file names, so that builds which do not read it use the same ones.
toolchain_setting() {
  sed -n -e "s/^set($1 \(.*\))\$/\1/p" "$toolchain"
}
cc=$(toolchain_setting CMAKE_C_COMPILER)
cxx=$(toolchain_setting CMAKE_CXX_COMPILER)
windres=$(toolchain_setting CMAKE_RC_COMPILER)

# Builds that ask pkg-config find the libraries built before them, never the build machine's.
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_SYSROOT_DIR=""
unset PKG_CONFIG_PATH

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

# The other Debian revisions of package $1's upstream version in $2 that apt knows, newest first.
same_upstream_revisions() {
  local package=$1 version=$2
  apt-cache showsrc --only-source "$package" | sed -n -e 's/^Version: //p' |
    awk -v upstream="${version%-*}-" 'index($0, upstream) == 1' | grep -v -x -F -e "$version" |
    sort -r -V -u
}

# Unpacks Debian's source of package $1 at version $2 into $3/tree and names the version it
# unpacked in $3/source-version. A security update withdraws the revision it replaces from the
# archive, so when the installed revision can no longer be fetched, the newest revision of the
# same upstream version is built instead (the same interface, with later fixes).
unpack() {
  local package=$1 version=$2 work=$3 candidate
  for candidate in "$version" $(same_upstream_revisions "$package" "$version"); do
    rm -rf "$work"
    mkdir -p "$work"
    if (cd "$work" && apt-get source --download-only "$package=$candidate" >/dev/null 2>&1 &&
      dpkg-source -x ./*.dsc tree >/dev/null 2>&1); then
      if [ "$candidate" != "$version" ]; then
        echo "windows_libraries: $package $version cannot be fetched; building $candidate"
      fi
      echo "$candidate" >"$work/source-version"
      return
    fi
  done
  echo "windows_libraries: no source of $package $version (or a later revision) can be fetched" >&2
  return 1
}

# cmake_build WORK INTO OPTIONS...: the source in WORK/tree configured with OPTIONS, built for
# Windows and installed into INTO.
cmake_build() {
  local work=$1 into=$2
  shift 2
  cmake -S "$work/tree" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$into" -Wno-dev "$@" >/dev/null
  cmake --build "$work/build" --target install >/dev/null
}

# A meson cross file naming the toolchain file's compilers.
write_meson_cross_file() {
  cat >"$1" <<EOF
[binaries]
c = '$cc'
cpp = '$cxx'
ar = '$host-ar'
strip = '$host-strip'
windres = '$windres'

[host_machine]
system = 'windows'
cpu_family = 'x86_64'
cpu = 'x86_64'
endian = 'little'
EOF
}

build_zlib() {
  local work=$1 into=$2
  (cd "$work/tree" &&
    CHOST=$host CC=$cc ./configure --static --prefix="$into" >/dev/null &&
    make -j "$(nproc)" install >/dev/null)
}

build_libpng() {
  local work=$1 into=$2
  # Its CMake build knows x86-64 by the Linux name alone, not by the one the toolchain file gives
  # (Windows' AMD64), and would leave its SSE2 filters out.
  sed -i -e 's/TARGET_ARCH MATCHES "^x86_64\*"/TARGET_ARCH MATCHES "^(x86_64|AMD64)"/' \
    "$work/tree/CMakeLists.txt"
  cmake_build "$work" "$into" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF \
              -DPNG_TESTS=OFF -DSKIP_INSTALL_EXPORT=ON
  # Shell scripts for build machines that carry this build's own prefix; pkg-config answers.
  rm -f "$into"/bin/libpng*-config
}

build_libjpeg_turbo() {
  local work=$1 into=$2
  cmake_build "$work" "$into" -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF -DREQUIRE_SIMD=ON
}

build_lcms2() {
  local work=$1 into=$2
  # The library alone: its command-line tools would want libjpeg and libtiff of their own.
  (cd "$work/tree" &&
    ./configure --host=$host --prefix="$into" --enable-static --disable-shared \
      --without-jpeg --without-tiff --without-zlib CC="$cc" >/dev/null &&
    make -C src -j "$(nproc)" install >/dev/null &&
    make -C include install >/dev/null &&
    make install-pkgconfigDATA >/dev/null)
}

build_libwebp() {
  local work=$1 into=$2
  # The decoder, the encoder, the demuxer and the muxer, whose animation encoder makes WebP news
  # clips; no tools, so none of the picture libraries (or the OpenGL) they would read and show
  # with.
  cmake_build "$work" "$into" -DBUILD_SHARED_LIBS=OFF -DWEBP_BUILD_ANIM_UTILS=OFF \
              -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF -DWEBP_BUILD_GIF2WEBP=OFF \
              -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF \
              -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_LIBWEBPMUX=ON -DWEBP_BUILD_EXTRAS=OFF \
              -DCMAKE_DISABLE_FIND_PACKAGE_PNG=ON -DCMAKE_DISABLE_FIND_PACKAGE_JPEG=ON \
              -DCMAKE_DISABLE_FIND_PACKAGE_GIF=ON -DCMAKE_DISABLE_FIND_PACKAGE_OpenGL=ON
}

build_giflib() {
  local work=$1 into=$2
  # Its Makefile builds the shared library and the tools too; the static decoder library is all
  # the program reads GIF animations with.
  make -C "$work/tree" -j "$(nproc)" CC="$cc" AR="$host-ar" libgif.a >/dev/null
  install -D -m 644 "$work/tree/libgif.a" "$into/lib/libgif.a"
  install -D -m 644 "$work/tree/gif_lib.h" "$into/include/gif_lib.h"
}

build_libde265() {
  local work=$1 into=$2 version
  # ENABLE_DECODER and ENABLE_ENCODER name the command-line programs, but the library always
  # carries the encoder too, nearly half of its build time; the decoder needs none of it.
  sed -i -e '/^add_subdirectory (encoder)$/d' -e 's/ [$]{ENCODER_OBJECTS}//' \
    -e '/^  en265\.\(cc\|h\)$/d' "$work/tree/libde265/CMakeLists.txt"
  # Its Windows locks are kernel mutexes, and its condition variables are made of a semaphore and
  # an event, for every block of every picture: each one made, locked, released and closed is a
  # call into the kernel, and under Wine a round trip to the wineserver process, which made a
  # HEIC photo decode three times as slowly as on Linux. Slim reader/writer locks and condition
  # variables (Windows Vista on) stay in the process unless a thread must wait, as the pthreads
  # its Linux build uses do, and like them they are not recursive, so the broadcast, which its
  # callers make holding the lock, no longer takes it again.
  patch -p1 --quiet -d "$work/tree" <<'PATCH'
--- a/libde265/threads.h
+++ b/libde265/threads.h
@@ -49,8 +49,8 @@
 #endif
 
 typedef HANDLE              de265_thread;
-typedef HANDLE              de265_mutex;
-typedef win32_cond_t        de265_cond;
+typedef SRWLOCK             de265_mutex;
+typedef CONDITION_VARIABLE  de265_cond;
 #endif  // _WIN32
 
 #ifndef _WIN32
--- a/libde265/threads.cc
+++ b/libde265/threads.cc
@@ -66,20 +66,15 @@
 }
 void de265_thread_join(de265_thread t) { WaitForSingleObject(t, INFINITE); }
 void de265_thread_destroy(de265_thread* t) { CloseHandle(*t); *t = NULL; }
-void de265_mutex_init(de265_mutex* m) { *m = CreateMutex(NULL, FALSE, NULL); }
-void de265_mutex_destroy(de265_mutex* m) { CloseHandle(*m); }
-void de265_mutex_lock(de265_mutex* m) { WaitForSingleObject(*m, INFINITE); }
-void de265_mutex_unlock(de265_mutex* m) { ReleaseMutex(*m); }
-void de265_cond_init(de265_cond* c) { win32_cond_init(c); }
-void de265_cond_destroy(de265_cond* c) { win32_cond_destroy(c); }
-void de265_cond_broadcast(de265_cond* c,de265_mutex* m)
-{
-  de265_mutex_lock(m);
-  win32_cond_broadcast(c);
-  de265_mutex_unlock(m);
-}
-void de265_cond_wait(de265_cond* c,de265_mutex* m) { win32_cond_wait(c,m); }
-void de265_cond_signal(de265_cond* c) { win32_cond_signal(c); }
+void de265_mutex_init(de265_mutex* m) { InitializeSRWLock(m); }
+void de265_mutex_destroy(de265_mutex* m) { }
+void de265_mutex_lock(de265_mutex* m) { AcquireSRWLockExclusive(m); }
+void de265_mutex_unlock(de265_mutex* m) { ReleaseSRWLockExclusive(m); }
+void de265_cond_init(de265_cond* c) { InitializeConditionVariable(c); }
+void de265_cond_destroy(de265_cond* c) { }
+void de265_cond_broadcast(de265_cond* c,de265_mutex* m) { WakeAllConditionVariable(c); }
+void de265_cond_wait(de265_cond* c,de265_mutex* m) { SleepConditionVariableSRW(c, m, INFINITE, 0); }
+void de265_cond_signal(de265_cond* c) { WakeConditionVariable(c); }
 #endif // _WIN32
 
 
PATCH
  cmake_build "$work" "$into" -DBUILD_SHARED_LIBS=OFF -DENABLE_DECODER=OFF \
              -DENABLE_ENCODER=OFF -DENABLE_SDL=OFF
  # Its header declares the functions imported from a DLL unless told the library is static, and
  # its CMake build leaves the version out of the pkg-config file.
  version=$(sed -n -e 's/^#define LIBDE265_VERSION "\(.*\)"$/\1/p' \
    "$into/include/libde265/de265-version.h")
  sed -i -e '/^Cflags:/s/$/ -DLIBDE265_STATIC_BUILD/' -e "s/^Version: *\$/Version: $version/" \
    "$into/lib/pkgconfig/libde265.pc"
}

build_dav1d() {
  local work=$1 into=$2
  # bitdepths 16 is the high bit depth code: 10-bit (and 12-bit) pictures.
  write_meson_cross_file "$work/cross.ini"
  meson setup "$work/build" "$work/tree" --cross-file "$work/cross.ini" --prefix "$into" \
        --libdir lib --buildtype release --default-library static -Dbitdepths=8,16 \
        -Denable_asm=true -Denable_tools=false -Denable_tests=false -Denable_examples=false \
        >/dev/null
  meson install -C "$work/build" >/dev/null
}

build_libheif() {
  local work=$1 into=$2
  # The two decoders built in (and required), found in the prefix through pkg-config; no encoders,
  # and no plugins to load (nor a folder to look for them in).
  cmake_build "$work" "$into" -DBUILD_SHARED_LIBS=OFF -DWITH_EXAMPLES=OFF -DWITH_LIBDE265=ON \
              -DWITH_LIBDE265_PLUGIN=OFF -DWITH_DAV1D=ON -DWITH_DAV1D_PLUGIN=OFF \
              -DCMAKE_REQUIRE_FIND_PACKAGE_LIBDE265=ON -DCMAKE_REQUIRE_FIND_PACKAGE_DAV1D=ON \
              -DWITH_X265=OFF -DWITH_AOM_DECODER=OFF -DWITH_AOM_ENCODER=OFF -DWITH_RAV1E=OFF \
              -DWITH_SvtEnc=OFF -DENABLE_PLUGIN_LOADING=OFF -DPLUGIN_DIRECTORY=
  # Its header declares the functions imported from a DLL unless told the library is static.
  sed -i -e '/^Cflags:/s/$/ -DLIBHEIF_STATIC_BUILD/' "$into/lib/pkgconfig/libheif.pc"
}

build_x264() {
  local work=$1 into=$2
  # The library alone, for the 8-bit 4:2:0 pictures an MP4 clip holds, with its own Windows
  # threads; none of the readers and writers of its command-line program.
  (cd "$work/tree" &&
    CC=$cc ./configure --host=$host --cross-prefix=$host- --prefix="$into" --enable-static \
      --disable-cli --disable-opencl --disable-avs --disable-swscale --disable-lavf \
      --disable-ffms --disable-gpac --disable-lsmash --bit-depth=8 --chroma-format=420 \
      >/dev/null &&
    make -j "$(nproc)" >/dev/null &&
    make install-lib-static >/dev/null)
}

build_ffmpeg() {
  local work=$1 into=$2
  # Only what render/'s clip encoders name: x264 and the GIF encoder, the MP4 and GIF muxers,
  # writing files and the filters of the GIF palette (its sources, sink, palettegen and
  # paletteuse), with libswscale whole for the frames x264 takes; the MP4 and GIF demuxers,
  # with which the tests read the clips back; and the HEVC decoder for the tiles of HEIF
  # pictures. Nothing found on the build machine is used
  # (--disable-autodetect), so the Windows threads are asked for by name.
  (cd "$work/tree" &&
    ./configure --prefix="$into" --target-os=mingw32 --arch=x86_64 --cross-prefix=$host- \
      --cc="$cc" --enable-cross-compile --pkg-config=pkg-config --pkg-config-flags=--static \
      --disable-everything --disable-programs --disable-doc --disable-network \
      --disable-autodetect --disable-debug --enable-static --disable-shared --enable-gpl \
      --enable-libx264 --enable-encoder=libx264,gif --enable-decoder=hevc --enable-muxer=mp4,gif \
      --enable-demuxer=mov,gif --enable-filter=buffer,buffersink,palettegen,paletteuse \
      --enable-protocol=file --disable-avdevice --disable-swresample --disable-postproc \
      --enable-w32threads >/dev/null &&
    make -j "$(nproc)" install >/dev/null)
}

# The installed files found where they are copied to: pkg-config files and CMake's package files
# take the prefix (their own, and the one holding the libraries they link) from their own folder,
# libtool's archives (which only libtool reads) go, and nothing may still name the cache entry or
# this checkout, which other checkouts sharing the cache do not have.
make_relocatable() {
  local into=$1 file ups here stale
  rm -f "$into"/lib/*.la
  while IFS= read -r file; do
    case $file in
      *.pc) here="\${pcfiledir}" ;;
      *.cmake) here="\${CMAKE_CURRENT_LIST_DIR}" ;;
      *) continue ;;
    esac
    ups=$(dirname "${file#"$into"/}" | sed -e 's|[^/][^/]*|..|g')
    sed -i -e "s|$into|$here/$ups|g" -e "s|$prefix|$here/$ups|g" "$file"
  done < <(grep -r -I -l -F -e "$into" -e "$prefix" "$into" || true)
  stale=$(grep -r -I -l -F -e "$into" -e "$root" "$into" || true)
  if [ -n "$stale" ]; then
    echo "windows_libraries: these installed files name a build's own folder: ${stale//$'\n'/ }" >&2
    return 1
  fi
}

declare -A entries
# library PACKAGE DEV_PACKAGE BUILD_FUNCTION [DEPENDENCY...]: the cached build of PACKAGE at the
# source version of the installed DEV_PACKAGE, made when the cache lacks it, copied into the
# prefix. DEPENDENCY names a package built earlier that this one links: its cache entry is part
# of this one's key, so a changed dependency rebuilds what links it.
library() {
  local package=$1 dev_package=$2 build=$3 version recipe entry dependency started fetched
  shift 3
  version=$(dpkg-query -W -f '${source:Version}' "$dev_package")
  recipe=$({
    declare -f "$build" cmake_build write_meson_cross_file make_relocatable
    cat "$toolchain"
    "$cc" -dumpversion
    for dependency in "$@"; do
      echo "${entries[$dependency]:?$package links $dependency, which must be built first}"
    done
  } | sha256sum | cut -c1-12)
  entry="$cache/$package-${version//:/_}-$recipe"
  if [ ! -f "$entry/built" ]; then
    started=$SECONDS
    add_source_entries
    rm -rf "$entry"
    unpack "$package" "$version" "$entry/work"
    mv "$entry/work/source-version" "$entry/source-version"
    fetched=$SECONDS
    "$build" "$entry/work" "$entry/prefix"
    make_relocatable "$entry/prefix"
    rm -rf "$entry/work"
    touch "$entry/built"
    echo "windows_libraries: $package $(cat "$entry/source-version") fetched in" \
      "$((fetched - started)) s, built in $((SECONDS - fetched)) s into $entry"
  fi
  entries[$package]=$(basename "$entry")
  mkdir -p "$prefix"
  cp -a "$entry/prefix/." "$prefix/"
}

# The prefix holds what the entries below hold, and nothing left from earlier builds.
rm -rf "$prefix"
library zlib zlib1g-dev build_zlib
library libpng1.6 libpng-dev build_libpng zlib
library libjpeg-turbo libjpeg62-turbo-dev build_libjpeg_turbo
library lcms2 liblcms2-dev build_lcms2
library libwebp libwebp-dev build_libwebp
library giflib libgif-dev build_giflib
library libde265 libde265-dev build_libde265
library dav1d libdav1d-dev build_dav1d
library libheif libheif-dev build_libheif libde265 dav1d
# The x264 the build machine's FFmpeg links: its -dev package is not installed, but its library
# is, as FFmpeg's dependency.
library x264 libx264-164 build_x264
library ffmpeg libavcodec-dev build_ffmpeg x264

# Batch lines are JSON, read by Debian's header-only library: nothing to build, only the headers
# the Linux build includes and their CMake package files, which find the headers relative to
# themselves.
mkdir -p "$prefix/include" "$prefix/share/cmake"
cp -a /usr/include/nlohmann "$prefix/include/"
cp -a /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
