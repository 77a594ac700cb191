#!/usr/bin/env bash
# Installs, on Debian 12, everything the build, the program and the tests need.
# Safe to run again: it asks apt only for what is missing and stays quiet otherwise.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-format
  qt6-base-dev qt6-base-dev-tools libgl-dev libfontconfig-dev
  libjpeg62-turbo-dev libjpeg-turbo-progs libpng-dev
  libwebp-dev webp libgif-dev qt6-image-formats-plugins netpbm pngcheck libimage-exiftool-perl
  libheif-dev libheif-examples imagemagick
  libavformat-dev libavcodec-dev libavfilter-dev libswscale-dev libavutil-dev ffmpeg
  liblcms2-dev liblcms2-utils
  libcurl4-openssl-dev nlohmann-json3-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev afl++
  libcpp-httplib-dev
  xvfb xdotool xclip x11-utils libxcb1-dev weston qt6-wayland gdb
  fonts-noto-cjk fonts-wqy-zenhei
  dpkg-dev file desktop-file-utils appstream lintian
  g++-mingw-w64-x86-64-posix nasm meson wine wine64 locales nsis zip unzip
  python3 python3-gi gir1.2-gtk-3.0
  dbus at-spi2-core python3-pyatspi
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "setup: done"
