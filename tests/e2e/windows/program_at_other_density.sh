#!/usr/bin/env bash
# The Windows program on a screen of 150 % under Wine: in a fresh prefix of its own, on a display
# of its own large enough for the window, started once at 96 DPI and once with the user's density
# set to 144 (HKCU\Control Panel\Desktop, LogPixels, which Wine reads as the system's density).
# At 144 the client area is half as large again, the frame is shown at that size (what it shows,
# brought back to the frame's size, is the frame shown at 96), "保存" is pressed where the button
# now lies, and the frame it saves is still the 600 × 433 frame, byte for byte the one saved at
# 96 DPI.
#   program_at_other_density.sh PATH_TO_ORVANEL_EXE
set -euo pipefail
program=$1
root=$(cd "$(dirname "$0")/../../.." && pwd)
caption="Orvanel表情制作软件D1.0——Tavrin软件出品"
work=$(mktemp -d)
# A prefix of its own, with the run's locale (made by scripts/test_windows.sh).
source "$root/scripts/wine_session.sh"
wine_session_own_folder "$work"
folder="$work/程序"
mkdir -p "$folder"
cp "$program" "$folder/orvanel.exe"
pid=""

finish() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  wine_session_end
  rm -rf "$work"
}
trap finish EXIT

# The window's client area at 144 DPI is 1641 × 714 pixels.
wine_session_start_display 210 1920x1200
wine_session_start_prefix

start_program() {
  wine_run "$folder/orvanel.exe" >"$work/program.log" 2>&1 &
  pid=$!
  wait_for 60 has_window "$caption" || fail "no window titled $caption"
  window=$(window_named "$caption")
  eval "$(xdotool getwindowgeometry --shell "$window")"
}
set_density() {
  wine_run reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f \
    >/dev/null 2>&1 || fail "the density could not be set"
}
# Presses "保存" at ($1, $2) of the client area and takes its box with Return, as the user would.
press_save_at() {
  xdotool mousemove --window "$window" "$1" "$2" click 1
  wait_for 30 has_window "信息：" || fail "保存 at $1,$2 brought no box"
  xdotool mousemove --window "$(window_named "信息：")" 10 10 click 1 key Return
  wait_for 10 has_no_window "信息：" || fail "the box after 保存 stayed"
}
saved_frames() { find "$folder/保存图片" -type f 2>/dev/null | sort; }
# The frame's window as shown, brought to the frame's size: x y width height of the client area.
shown_frame() {
  import -window "$window" -crop "$3x$4+$1+$2" +repage -resize '600x436!' "$5" 2>/dev/null
}

echo "== at 96 DPI: the table's sizes, and a saved frame"
set_density 96
start_program
[ "$WIDTH" = 1094 ] && [ "$HEIGHT" = 476 ] || fail "client area ${WIDTH}x$HEIGHT at 96 DPI"
# The middle of 保存, where the control table puts it.
press_save_at 1021 255
mapfile -t frames < <(saved_frames)
[ "${#frames[@]}" = 1 ] || fail "saving at 96 DPI wrote ${#frames[@]} files"
shown_frame 15 27 600 436 "$work/shown_at_96.png"
close_program

echo "== at 144 DPI: everything half as large again, the saved frame the same"
set_density 144
start_program
[ "$WIDTH" = 1641 ] && [ "$HEIGHT" = 714 ] || fail "client area ${WIDTH}x$HEIGHT at 144 DPI"
# The frame's window lies at 15 × 1.5 and 27 × 1.5, rounded, and is 900 × 654.
shown_frame 23 41 900 654 "$work/shown_at_144.png"
# compare's status says whether the pictures differ at all; its measure is what counts.
difference=$(compare -metric RMSE "$work/shown_at_96.png" "$work/shown_at_144.png" null: 2>&1 |
  sed -n 's/.*(\(.*\)).*/\1/p' || true)
echo "the frame shown at 144 DPI, brought to 96, differs by $difference (root mean square, 0 to 1)"
awk -v d="${difference:-1}" 'BEGIN { exit !(d < 0.03) }' ||
  fail "the frame shown at 144 DPI is not the frame shown at 96"
press_save_at 1532 383
mapfile -t frames < <(saved_frames)
[ "${#frames[@]}" = 2 ] || fail "saving at 144 DPI left ${#frames[@]} files"
for frame in "${frames[@]}"; do
  [ "$(stat -c %s "$frame")" = 779454 ] || fail "$frame is $(stat -c %s "$frame") bytes"
done
cmp -s "${frames[0]}" "${frames[1]}" || fail "the frame saved at 144 DPI differs from the one at 96"
close_program
echo "program at another density under Wine: ok"
