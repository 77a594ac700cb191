#!/usr/bin/env bash
# What running under Wine costs the Windows program, in one run on one machine: a 24-megapixel
# photo of each format a phone or the web gives (JPEG, PNG, WebP, HEIC) decoded for the main
# picture box by the same decoders built natively for Linux and for Windows (photo_box_bench), and
# the Windows program's start to first paint against the smallest Win32 window program
# (startup_bench); `orvanel render` making a batch of 24 frames from the photo on both systems, and
# an 8-second MP4 news clip under Wine against the clip's own length. The photos are made by the
# formats' own tools.
#   bench/wine_against_linux.sh [LINUX_BUILD] [WINDOWS_BUILD]
#     (default build-release and build-windows; the Linux build of the release or ci preset)
set -euo pipefail
cd "$(dirname "$0")/.."
linux_build=${1:-build-release}
windows_build=${2:-build-windows}
runs=9
for program in "$linux_build/bench/photo_box_bench" "$windows_build/bench/photo_box_bench.exe" \
  "$windows_build/bench/startup_bench.exe" "$linux_build/app/orvanel" \
  "$windows_build/app/orvanel.exe"; do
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

echo "== orvanel render: 24 frames of the photo in a batch, on every core"
mkdir -p "$work/batch/made"
cp "$work/photo.jpg" "$work/batch/photo.jpg"
for line in $(seq 1 24); do
  printf '{"picture": "photo.jpg", "headline": "第 %d 条新闻", "ticker": "本台消息", "output": "made/%d.png"}\n' \
    "$line" "$line"
done >"$work/batch/frames.jsonl"
# The median of five runs of the command, in milliseconds, each as a script would run it, after
# one run left out: the first run in a fresh Wine prefix fills Wine's font cache, and the first on
# Linux reads the photo from disk, neither of which a user's second frame pays. The spread of the
# five goes to the standard error under the label in $1.
median_ms() {
  local label=$1 run started times=() sorted
  shift
  for run in 0 1 2 3 4 5; do
    started=$(date +%s%N)
    "$@" >/dev/null 2>&1 || { echo "wine_against_linux: $* failed" >&2; exit 1; }
    [ "$run" = 0 ] || times+=($((($(date +%s%N) - started) / 1000000)))
  done
  mapfile -t sorted < <(printf '%s\n' "${times[@]}" | sort -n)
  echo "  $label: ${sorted[0]}-${sorted[4]} ms" >&2
  echo "${sorted[2]}"
}
linux=$(median_ms Linux "$linux_build/app/orvanel" render --batch "$work/batch/frames.jsonl")
wine=$(median_ms Wine wine_run "$windows_build/app/orvanel.exe" render --batch \
  "Z:$work/batch/frames.jsonl")
printf 'batch of 24: Linux %s ms, Wine %s ms, ratio %s (goal at most 1.3)\n' "$linux" "$wine" \
  "$(awk -v w="$wine" -v l="$linux" 'BEGIN { printf "%.2f", w / l }')"

echo "== an 8-second MP4 news clip under Wine"
clip=$(median_ms clip wine_run "$windows_build/app/orvanel.exe" render --headline "猫咪当选年度人物" \
  --ticker "本台消息：今晚有雪，明天放晴，气温回升" --animate --seconds 8 -o "Z:$work/clip.mp4")
printf '8-second clip: %s ms, %s of real time (goal at most 0.25)\n' "$clip" \
  "$(awk -v c="$clip" 'BEGIN { printf "%.2f", c / 8000 }')"
