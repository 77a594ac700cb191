#!/usr/bin/env bash
# The Windows program end to end under Wine with the keyboard alone, on the X display and in the
# Wine prefix that scripts/test_windows.sh made: no click after the window is up. From the month
# editor, which has the keyboard at start, Tab reaches 设定为当前时间 (Enter fills the date), the
# headline and the ticker (typed), the check box (Space turns picture-in-picture on and off),
# 下一张 (Enter browses a default picture), 保存 (Enter saves; Enter closes its box) and the
# frame (Ctrl+C copies it). The saved frame is byte for byte the renderer's for the same inputs,
# and the PNG a Windows program finds on the clipboard its pixels. (The copy's way on to the X
# clipboard through Wine's bridge is the mouse test's.)
#   keyboard_under_wine.sh PATH_TO_ORVANEL_EXE PATH_TO_CLIPBOARD_READER_EXE
set -euo pipefail
program=$1
clipboard_reader=$2
root=$(cd "$(dirname "$0")/../../.." && pwd)
caption="Orvanel表情制作软件D1.0——Tavrin软件出品"
work=$(mktemp -d)
folder="$work/程序"
mkdir -p "$folder"
cp "$program" "$folder/orvanel.exe"
pid=""

source "$root/scripts/wine_session.sh"

finish() {
  if [ -n "$pid" ]; then
    wine_run taskkill /f /im orvanel.exe >/dev/null 2>&1 || true
    kill "$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap finish EXIT

# Keys a little apart: Wine hands each to the window in turn.
keys() { xdotool key --delay 250 "$@"; sleep 0.5; }
# Takes the box of that caption with Return, its one button having the keyboard.
answer_box_by_key() {
  wait_for 30 has_window "$1" || fail "no box titled $1"
  sleep 0.5
  keys Return
  wait_for 10 has_no_window "$1" || fail "the box titled $1 stayed"
  # Its owner takes input again a moment after the box has gone from the screen.
  sleep 1
}
saved_frames() { find "$folder/保存图片" -type f 2>/dev/null | sort; }
pixels_of() { convert "$1" -depth 8 rgb:- 2>/dev/null | md5sum; }
windows_path() { wine_run winepath -w "$1" 2>/dev/null; }

headline="a键盘做的新闻"
ticker="b滚动标题也是打出来的"

has_no_window "$caption" || fail "a window titled $caption is open already"
wine_run "$folder/orvanel.exe" >"$work/program.log" 2>&1 &
pid=$!
wait_for 60 has_window "$caption" || fail "no window titled $caption"
window=$(window_named "$caption")
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 1

echo "== Enter on 设定为当前时间 fills the date"
keys Tab Tab Tab Return

echo "== the headline and the ticker typed"
keys Tab
# Wine drops the first of a run of remapped keys now and then: a Latin letter leads.
xdotool type --delay 150 "$headline"
sleep 0.5
keys Tab
xdotool type --delay 150 "$ticker"
sleep 0.5

echo "== Space turns picture-in-picture on and off"
keys Tab space
keys space

echo "== Enter on 下一张 browses a default picture"
keys Tab Tab Return
# The first browse explains the folder once.
answer_box_by_key "信息："
[ -s "$folder/默认主图/1.jpg" ] || fail "the default pictures were not seeded"

echo "== Enter on 保存 saves the frame"
keys Tab Return
answer_box_by_key "信息："
mapfile -t saved < <(saved_frames)
[ "${#saved[@]}" = 1 ] || fail "saving wrote ${#saved[@]} files"
[ "$(stat -c %s "${saved[0]}")" = 779454 ] || fail "the saved frame is $(stat -c %s "${saved[0]}") bytes"

echo "== the saved frame is the renderer's for what was typed and chosen"
matched=""
for picture in "$folder"/默认主图/*.jpg; do
  wine_run "$folder/orvanel.exe" render --today --headline "$headline" --ticker "$ticker" \
    --picture "$(windows_path "$picture")" -o "$(windows_path "$work/rendered.bmp")" \
    >/dev/null 2>&1 || fail "render did not write the frame"
  if cmp -s "$work/rendered.bmp" "${saved[0]}"; then
    matched=$picture
    break
  fi
done
[ -n "$matched" ] || fail "the saved frame is no default picture with the typed captions and today's date"
echo "   browsed to $(basename "$matched")"

echo "== Tab reaches the frame, where Ctrl+C copies it"
wine_run "$clipboard_reader" empty || fail "the clipboard could not be emptied"
# The message box has closed and the renders above ran: the window is given the keyboard back
# as a window manager gives it, and puts it on 保存 again, where it was.
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 1
keys Tab ctrl+c
wine_run "$clipboard_reader" "$(windows_path "$work/copied.png")" 10 >"$work/formats.txt" \
  2>"$work/reader.log" ||
  fail "a Windows program finds no PNG on the clipboard: $(cat "$work/reader.log")"
tr -d '\r' <"$work/formats.txt" | grep -qx CF_DIB ||
  fail "the clipboard offers: $(cat "$work/formats.txt")"
[ "$(pixels_of "png:$work/copied.png")" = "$(pixels_of "bmp:${saved[0]}")" ] ||
  fail "the copied PNG is not the saved frame"

echo "== Ctrl+S there saves again"
keys ctrl+s
answer_box_by_key "信息："
[ "$(saved_frames | wc -l)" = 2 ] || fail "Ctrl+S did not save the frame"

close_program
echo "PASS"
