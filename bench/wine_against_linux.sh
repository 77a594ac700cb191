#!/usr/bin/env bash
# What running under Wine costs the Windows program, in one run on one machine: a 24-megapixel
# photo of each format a phone or the web gives (JPEG, PNG, WebP, HEIC) decoded for the main
# picture box by the same decoders built natively for Linux and for Windows (photo_box_bench), and
# the Windows program's start to first paint against the smallest Win32 window program
# (startup_bench). The photos are made by the formats' own tools.
#   bench/wine_against_linux.sh [LINUX_BUILD] [WINDOWS_BUILD]
#     (default build-release and build-windows; the Linux build of the release or ci preset)
set -euo pipefail
cd "$(dirname "$0")/.."
linux_build=${1:-build-release}
windows_build=${2:-build-windows}
runs=9
for program in "$linux_build/bench/photo_box_bench" "$windows_build/bench/photo_box_bench.exe" \
  "$windows_build/bench/startup_bench.exe"; do
  [ -x "$program" ] || [ -f "$program" ] || {
    echo "wine_against_linux: build $program first" >&2
    exit 2
  }
done

work=$(mktemp -d)
export ORVANEL_WINE="$work/wine"
source scripts/wine_session.sh
finish() {
  wine_session_end
  rm -rf "$work"
}
trap finish EXIT

echo "== making the photos (6000 x 4000)"
convert -size 6000x4000 plasma:fractal -seed 7 -blur 0x1 "$work/photo.ppm" 2>/dev/null ||
  convert -size 6000x4000 gradient:orange-navy -attenuate 0.4 +noise Gaussian "$work/photo.ppm"
convert "$work/photo.ppm" -quality 90 "$work/photo.jpg"
convert "$work/photo.ppm" "$work/photo.png"
convert "$work/photo.ppm" "$work/photo_for_encoders.png"
cwebp -quiet -q 80 "$work/photo_for_encoders.png" -o "$work/photo.webp"
heif-enc -q 60 "$work/photo_for_encoders.png" -o "$work/photo.heic" >/dev/null

echo "== a Wine prefix and a display of this run's own"
wine_session_make_locale
wine_session_start_display 170
wine_session_start_prefix

median_of() { sed -n -e 's/.*median \([0-9.]*\) ms.*/\1/p'; }
printf '%-6s %12s %12s %8s\n' format "Linux (ms)" "Wine (ms)" ratio
for format in jpg png webp heic; do
  photo="$work/photo.$format"
  linux=$("$linux_build/bench/photo_box_bench" "$photo" "$runs" | median_of)
  wine=$(wine_run "$windows_build/bench/photo_box_bench.exe" "Z:$photo" "$runs" \
    2>/dev/null | median_of)
  printf '%-6s %12s %12s %8s\n' "$format" "$linux" "$wine" \
    "$(awk -v w="$wine" -v l="$linux" 'BEGIN { printf "%.2f", w / l }')"
done

echo "== start to first paint under Wine"
wine_run "$windows_build/bench/startup_bench.exe" 2>/dev/null
