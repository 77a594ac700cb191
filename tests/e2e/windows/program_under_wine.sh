#!/usr/bin/env bash
# The Windows program end to end under Wine, on the X display and in the Wine prefix that
# scripts/test_windows.sh made, driven with xdotool as a user would: the window and its skin
# library at the first start, the renderer's frame byte for byte the one it saved, a typed
# headline in the saved frame and the viewer asked to open it, browsing the default pictures,
# pictures dragged from a GTK program shown and filed byte for byte (a photo, a transparent
# screenshot, WebP, HEIC and AVIF, and an animated GIF that plays), the frame shared (Ctrl+S,
# Ctrl+C and the frame's menu read back from the X clipboard, "另存为…" through its dialog,
# "导出动态新闻…" to an MP4 with its progress window, a drag into another Windows program, a PNG another program put on the X clipboard pasted with Ctrl+V),
# picture-in-picture mode, the library kept at the next start, and a broken library ending the
# program with the fatal box and exit status 255. Pixels are compared by ImageMagick's own
# decoders.
#   program_under_wine.sh PATH_TO_ORVANEL_EXE PATH_TO_OLE_DROP_TARGET_EXE
set -euo pipefail
program=$1
drop_target_program=$2
root=$(cd "$(dirname "$0")/../../.." && pwd)
caption="Orvanel表情制作软件D1.0——Tavrin软件出品"
work=$(mktemp -d)
folder="$work/程序"
mkdir -p "$folder"
cp "$program" "$folder/orvanel.exe"
pid=""
viewer_registered=""
clipboard_owner=""
drop_target=""

source "$root/scripts/wine_session.sh"

finish() {
  if [ -n "$update_server" ]; then kill "$update_server" 2>/dev/null || true; fi
  if [ -n "$clipboard_owner" ]; then kill "$clipboard_owner" 2>/dev/null || true; fi
  if [ -n "$drop_target" ]; then kill "$drop_target" 2>/dev/null || true; fi
  if [ -n "$pid" ]; then
    wine_run taskkill /f /im orvanel.exe >/dev/null 2>&1 || true
    kill "$pid" 2>/dev/null || true
  fi
  if [ -n "$viewer_registered" ]; then unregister_viewer; fi
  rm -rf "$work"
}

# The prefix's picture viewer as it was before the test.
unregister_viewer() {
  wine_run reg delete 'HKLM\Software\Classes\OrvanelTestViewer' /f >/dev/null 2>&1 || true
  wine_run reg delete 'HKLM\Software\Classes\.jpg' /f >/dev/null 2>&1 || true
  if [ -s "$jpg_before" ]; then
    wine_run reg import "$(wine_run winepath -w "$jpg_before" 2>/dev/null)" >/dev/null 2>&1 || true
  fi
}
trap finish EXIT

# Where the control table puts the controls in the window's client area (window_rect_of), as the
# middle of each.
headline_editor=(891 347)
save_button=(1021 255)
next_button=(919 255)
previous_button=(823 255)
picture_in_picture_box=(987 441)
# Whole rectangles, to see what they show.
inset_title_editor_rect=(741 429 166 25)
main_picture=(15 27 600 360)
frame_centre=(315 207)

start_program() {
  wine_run "$folder/orvanel.exe" >"$work/program.log" 2>&1 &
  pid=$!
}

# The program where the maker's site name leads to a server on a loopback address of the test's
# own: a hosts file of the program's own mount namespace says so. Wine's sockets are made by its
# server, which stays in the machine's network, so the page is served there; only the name is
# looked up by the program itself.
update_server=""
start_program_beside_update_server() {
  local site="$work/site" hosts="$work/hosts" address=127.0.0.87
  mkdir -p "$site/gx"
  printf 'Tavrin 新版本 D2.0 已经发布\n' | iconv -f UTF-8 -t GB18030 >"$site/gx/orvanel.htm"
  printf '127.0.0.1 localhost\n%s www.tavrin.example\n' "$address" >"$hosts"
  python3 -m http.server --bind "$address" 80 --directory "$site" >"$work/server.log" 2>&1 &
  update_server=$!
  wait_for 30 bash -c "exec 3<>/dev/tcp/$address/80" || fail "the update server did not start"
  unshare --mount --fork bash -c "mount --bind '$hosts' /etc/hosts &&
    exec '$root/scripts/wine_run.sh' '$folder/orvanel.exe'" >"$work/program.log" 2>&1 &
  pid=$!
}


click_in() {
  local window=$1 x=$2 y=$3
  xdotool mousemove --window "$window" "$x" "$y" click 1
}

# Dismisses the message box of that caption with its button, as the user would.
answer_box() {
  wait_for 30 has_window "$1" || fail "no box titled $1"
  local box
  box=$(window_named "$1")
  eval "$(xdotool getwindowgeometry --shell "$box")"
  xdotool mousemove "$((X + WIDTH / 2))" "$((Y + HEIGHT - 24))" click 1
  wait_for 10 has_no_window "$1" || fail "the box titled $1 stayed"
  # Its owner takes input again a moment after the box has gone from the screen.
  sleep 1
}

# A checksum of what the window shows in a rectangle of its client area.
shown() {
  local window=$1 x=$2 y=$3 width=$4 height=$5
  import -window "$window" -crop "${width}x${height}+${x}+${y}" rgb:- 2>/dev/null | md5sum
}

# Until what the window shows in the rectangle differs from BEFORE.
shows_other_than() {
  local before=$1
  shift
  [ "$(shown "$@")" != "$before" ]
}

saved_frames() { find "$folder/保存图片" -type f 2>/dev/null | sort; }

is_hidden() {
  wine_run cmd /c attrib "$(wine_run winepath -w "$1" 2>/dev/null)" 2>/dev/null |
    cut -c1-12 | grep -q H
}

# The viewer the desktop opens saved frames with: it notes what it was asked to open. Wine reads
# file kinds from the machine's classes only.
opened_list="$work/opened.txt"
# It is this test's alone: the tests after it share the prefix, and a saved frame of theirs
# "opened" by a command whose folder is gone starts a console that takes the keyboard from them.
jpg_before="$work/jpg_before.reg"
wine_run reg export 'HKLM\Software\Classes\.jpg' "$(wine_run winepath -w "$jpg_before" 2>/dev/null)" \
  /y >/dev/null 2>&1 || rm -f "$jpg_before"
viewer_registered=yes
wine_run reg add 'HKLM\Software\Classes\.jpg' /ve /d OrvanelTestViewer /f >/dev/null 2>&1
wine_run reg add 'HKLM\Software\Classes\OrvanelTestViewer\shell\open\command' /ve \
  /d "cmd /c echo %1>>$(wine_run winepath -w "$opened_list" 2>/dev/null)" /f >/dev/null 2>&1

echo "== first start: the window and its skin library"
has_no_window "$caption" || fail "a window titled $caption is open already"
start_program
wait_for 60 has_window "$caption" || fail "no window titled $caption"
window=$(window_named "$caption")
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" = 1094 ] && [ "$HEIGHT" = 476 ] || fail "client area ${WIDTH}x$HEIGHT, not 1094x476"
[ -s "$folder/SkinH_EL.dll" ] || fail "the skin library was not written"
is_hidden "$folder/SkinH_EL.dll" || fail "the skin library is not hidden"
library_written=$(stat -c %Y "$folder/SkinH_EL.dll")

echo "== a typed headline is in the saved frame, which the viewer is asked to open"
click_in "$window" "${save_button[@]}"
answer_box "信息："
mapfile -t before < <(saved_frames)
[ "${#before[@]}" = 1 ] || fail "saving wrote ${#before[@]} files"
# The renderer, run beside the window, makes the frame the skinned window saved.
wine_run "$folder/orvanel.exe" render -o "$(wine_run winepath -w "$work/rendered.bmp" 2>/dev/null)" \
  >/dev/null 2>&1 || fail "render did not write the frame"
cmp -s "$work/rendered.bmp" "${before[0]}" || fail "the rendered frame is not the one the window saved"
click_in "$window" "${headline_editor[@]}"
sleep 0.5
# Wine drops the first of a run of remapped keys now and then: a Latin letter leads.
xdotool type --delay 150 "a猫咪当选年度人物"
sleep 1
click_in "$window" "${save_button[@]}"
answer_box "信息："
mapfile -t after < <(saved_frames)
[ "${#after[@]}" = 2 ] || fail "the second save left ${#after[@]} files"
for frame in "${after[@]}"; do
  [ "$(stat -c %s "$frame")" = 779454 ] || fail "$frame is $(stat -c %s "$frame") bytes"
done
! cmp -s "${after[0]}" "${after[1]}" || fail "the typed headline is not in the saved frame"
wait_for 30 test -s "$opened_list" || fail "the viewer was not asked to open the frame"
[ "$(grep -c '\.jpg' "$opened_list")" = 2 ] || fail "the viewer was asked: $(cat "$opened_list")"

echo "== browsing the default pictures"
picture_before=$(shown "$window" "${main_picture[@]}")
click_in "$window" "${next_button[@]}"
# The first browse explains the folder once.
answer_box "信息："
for number in 1 2 3 4 5 6; do
  [ -s "$folder/默认主图/$number.jpg" ] || fail "默认主图/$number.jpg was not seeded"
done
wait_for 10 shows_other_than "$picture_before" "$window" "${main_picture[@]}" ||
  fail "下一张 did not change the picture"
picture_next=$(shown "$window" "${main_picture[@]}")
click_in "$window" "${next_button[@]}"
sleep 1
click_in "$window" "${previous_button[@]}"
sleep 1
[ "$(shown "$window" "${main_picture[@]}")" = "$picture_next" ] ||
  fail "上一张 did not go back to the picture before"

# Drags the file $1 from a GTK program onto the main picture, as a hand would, and waits until
# the picture shown there has changed.
drag_onto_main_picture() {
  # Debian's own Python, which has the GTK bindings the setup installs (another one on the PATH
  # may not).
  /usr/bin/python3 "$(dirname "$0")/drag_source.py" "$1" 20 880 >"$work/drag.log" 2>&1 &
  local drag_source=$!
  wait_for 30 grep -q ready "$work/drag.log" || fail "the drag source did not come up for $1"
  sleep 0.5
  local picture_before
  picture_before=$(shown "$window" "${main_picture[@]}")
  eval "$(xdotool getwindowgeometry --shell "$window")"
  local to_x=$((X + main_picture[0] + main_picture[2] / 2))
  local to_y=$((Y + main_picture[1] + main_picture[3] / 2))
  # Pressed on the source and moved onto the frame in steps.
  xdotool mousemove 100 920 mousedown 1
  for step in $(seq 1 25); do
    xdotool mousemove $((100 + (to_x - 100) * step / 25)) $((920 + (to_y - 920) * step / 25))
    sleep 0.05
  done
  sleep 0.5
  xdotool mousemove $((to_x + 3)) $((to_y + 3))
  sleep 0.5
  xdotool mouseup 1
  wait_for 20 grep -q "drag ended" "$work/drag.log" || fail "the drag of $1 did not end"
  wait "$drag_source" || true
  wait_for 10 shows_other_than "$picture_before" "$window" "${main_picture[@]}" ||
    fail "the dropped $1 is not shown"
  # A box left empty shows its face colour alone; a gradient a few hundred colours at least.
  local colours
  colours=$(import -window "$window" \
    -crop "${main_picture[2]}x${main_picture[3]}+${main_picture[0]}+${main_picture[1]}" \
    -format %k info: 2>/dev/null)
  echo "the main picture shows $colours colours after $1 was dropped"
  [ "${colours:-0}" -gt 16 ] || fail "the box is empty after $1 was dropped"
}

echo "== a photo dragged from a GTK program is shown and filed"
photo="$work/拖来的照片.jpg"
convert -size 640x480 gradient:red-blue -quality 90 "$photo"
drag_onto_main_picture "$photo"
wait_for 10 test -s "$folder/默认主图/7.jpg" || fail "the dropped photo was not filed as 7.jpg"
cmp -s "$photo" "$folder/默认主图/7.jpg" || fail "默认主图/7.jpg is not the dropped photo"

echo "== a screenshot (PNG, with transparency) dragged the same way is shown and filed"
screenshot="$work/截图.png"
convert -size 320x240 gradient:green-yellow -alpha set -channel A -fx 'i/w' "$screenshot"
drag_onto_main_picture "$screenshot"
wait_for 10 test -s "$folder/默认主图/8.jpg" || fail "the dropped screenshot was not filed as 8.jpg"
cmp -s "$screenshot" "$folder/默认主图/8.jpg" || fail "默认主图/8.jpg is not the dropped screenshot"

echo "== a web picture (WebP) and phone photos (HEIC, AVIF) dragged the same way are shown and filed"
convert -size 320x240 gradient:cyan-magenta "$work/渐变.png"
cwebp -quiet -q 80 "$work/渐变.png" -o "$work/网页图片.webp"
heif-enc -q 60 "$work/渐变.png" -o "$work/手机照片.heic" >/dev/null
# libaom's AV1 encoder of this system aborts on its default 4:2:0 for such a picture.
heif-enc -A -p chroma=422 -q 60 "$work/渐变.png" -o "$work/手机照片.avif" >/dev/null
number=9
for picture in "$work/网页图片.webp" "$work/手机照片.heic" "$work/手机照片.avif"; do
  drag_onto_main_picture "$picture"
  wait_for 10 test -s "$folder/默认主图/$number.jpg" || fail "$picture was not filed as $number.jpg"
  cmp -s "$picture" "$folder/默认主图/$number.jpg" || fail "默认主图/$number.jpg is not $picture"
  number=$((number + 1))
done

# The pixels of a picture file (FORMAT:PATH), as ImageMagick decodes them.
pixels_of() { convert "$1" -depth 8 rgb:- 2>/dev/null | md5sum; }
same_pixels() { [ "$(pixels_of "$1")" = "$(pixels_of "$2")" ]; }
clipboard_offers() { xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep -qx "$1"; }
# By time written: the names' unpadded hours and minutes do not sort in time order.
newest_saved_frame() {
  find "$folder/保存图片" -type f -printf '%T@ %p\n' | sort -n | tail -1 | cut -d' ' -f2-
}

echo "== Ctrl+S on the clicked frame presses 保存"
click_in "$window" "${frame_centre[@]}"
sleep 0.5
saves_before=$(saved_frames | wc -l)
xdotool key ctrl+s
answer_box "信息："
[ "$(saved_frames | wc -l)" = $((saves_before + 1)) ] || fail "Ctrl+S did not save the frame"
# "保存" names its BMP ".jpg", as the program always has.
saved="bmp:$(newest_saved_frame)"

echo "== Ctrl+C puts the frame on the X clipboard as PNG, through Wine's bridge"
click_in "$window" "${frame_centre[@]}"
sleep 0.5
xdotool key ctrl+c
wait_for 10 clipboard_offers image/png || fail "the clipboard offers no PNG: $(xclip -selection clipboard -t TARGETS -o 2>&1)"
clipboard_offers image/bmp || fail "the clipboard offers no bitmap"
xclip -selection clipboard -t image/png -o >"$work/copied.png"
same_pixels "png:$work/copied.png" "$saved" || fail "the copied PNG is not the saved frame"

echo "== the frame's menu copies it too"
# Another program's text takes the clipboard first.
printf 'earlier' | xclip -selection clipboard
wait_for 10 bash -c '! xclip -selection clipboard -t TARGETS -o | grep -qx image/png' ||
  fail "the text did not take the clipboard"
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + frame_centre[0])) $((Y + frame_centre[1])) click 3
sleep 1
# 复制图片 is the menu's first entry.
xdotool key Down Return
wait_for 10 clipboard_offers image/png || fail "复制图片 on the frame's menu copied nothing"
xclip -selection clipboard -t image/png -o >"$work/copied_by_menu.png"
same_pixels "png:$work/copied_by_menu.png" "$saved" || fail "the menu's copy is not the saved frame"

echo "== 另存为… (Ctrl+Shift+S) writes the frame as a PNG where the dialog says"
xdotool key ctrl+shift+s
wait_for 30 has_window "另存为" || fail "no save dialog"
sleep 1
# The proposed name is selected: what is typed replaces it.
xdotool type --delay 100 "$(wine_run winepath -w "$work/saved_as.png" 2>/dev/null)"
sleep 0.5
xdotool key Return
wait_for 30 test -s "$work/saved_as.png" || fail "另存为 wrote nothing"
wait_for 10 has_no_window "另存为" || fail "the save dialog stayed"
same_pixels "png:$work/saved_as.png" "$saved" || fail "the saved-as PNG is not the saved frame"

echo "== 导出动态新闻… (Ctrl+E) writes an MP4 that plays, showing its progress meanwhile"
xdotool key ctrl+e
wait_for 30 has_window "导出动态新闻" || fail "no export dialog"
sleep 1
xdotool type --delay 100 "$(wine_run winepath -w "$work/news.mp4" 2>/dev/null)"
sleep 0.5
xdotool key Return
wait_for 30 has_window "正在导出动态新闻" || fail "no progress window while the clip is made"
wait_for 120 has_no_window "正在导出动态新闻" || fail "the progress window stayed"
[ "$(ffprobe -v error -select_streams v:0 -show_entries stream=codec_name,width -of csv=p=0 \
  "$work/news.mp4")" = "h264,600" ] || fail "the exported clip is no 600-pixel H.264 video"

echo "== the frame dragged into another Windows program: PNG, bitmap and a PNG file"
mkdir -p "$work/dropped"
wine_run "$drop_target_program" "$(wine_run winepath -w "$work/dropped" 2>/dev/null)" 150 800 \
  >"$work/drop_target.log" 2>&1 &
drop_target=$!
wait_for 60 grep -q ready "$work/drop_target.log" || fail "the drop target did not come up"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")"
from_x=$((X + frame_centre[0]))
from_y=$((Y + frame_centre[1]))
xdotool mousemove "$from_x" "$from_y" mousedown 1
for step in $(seq 1 25); do
  xdotool mousemove $((from_x + (300 - from_x) * step / 25)) $((from_y + (875 - from_y) * step / 25))
  sleep 0.05
done
sleep 0.5
xdotool mousemove 303 878
sleep 0.5
xdotool mouseup 1
wait_for 30 grep -q dropped "$work/drop_target.log" || fail "the drag was not dropped on the target"
wait "$drop_target" || true
drop_target=""
[ "$(tr '\n' ' ' <"$work/dropped/formats.txt")" = "PNG CF_DIB CF_HDROP " ] ||
  fail "the drag offered: $(cat "$work/dropped/formats.txt")"
same_pixels "png:$work/dropped/dropped.png" "$saved" || fail "the dragged PNG is not the saved frame"
drag_file=$(wine_run winepath -u "$(cat "$work/dropped/file.txt")" 2>/dev/null)
case "$drag_file" in
  */AppData/Local/orvanel/拖出的画面/*.png) ;;
  *) fail "the drag's file is $drag_file" ;;
esac
cmp -s "$drag_file" "$work/dropped/dropped.png" || fail "the drag's file is not its PNG"

echo "== the frame dragged back onto its own window is no import"
library_before=$(find "$folder/默认主图" -type f | wc -l)
xdotool mousemove "$from_x" "$from_y" mousedown 1
for step in $(seq 1 15); do
  xdotool mousemove $((from_x + 40 * step)) "$from_y"
  sleep 0.05
done
sleep 0.5
xdotool mouseup 1
sleep 2
[ "$(find "$folder/默认主图" -type f | wc -l)" = "$library_before" ] ||
  fail "the frame's own drag was filed"

echo "== a PNG another program put on the X clipboard is pasted with Ctrl+V and filed"
clipboard_picture="$work/剪贴板上的图片.png"
convert -size 200x150 gradient:orange-purple "$clipboard_picture"
# xclip owns the clipboard as long as it runs.
xclip -selection clipboard -t image/png -i "$clipboard_picture" -quiet >/dev/null 2>&1 &
clipboard_owner=$!
wait_for 10 clipboard_offers image/png || fail "xclip did not take the clipboard"
picture_before=$(shown "$window" "${main_picture[@]}")
click_in "$window" "${frame_centre[@]}"
sleep 0.5
xdotool key ctrl+v
wait_for 20 test -s "$folder/默认主图/$number.jpg" ||
  fail "the pasted picture was not filed as $number.jpg"
cmp -s "$clipboard_picture" "$folder/默认主图/$number.jpg" ||
  fail "默认主图/$number.jpg is not the pasted PNG"
wait_for 10 shows_other_than "$picture_before" "$window" "${main_picture[@]}" ||
  fail "the pasted picture is not shown"
kill "$clipboard_owner" 2>/dev/null || true
clipboard_owner=""
number=$((number + 1))

# Last of the drops: it goes on playing, and the shared frame would differ from the saved one.
echo "== an animated GIF dragged the same way plays, and is filed"
animation="$work/动图.gif"
convert -delay 30 -size 320x240 gradient:red-yellow gradient:blue-green -loop 0 "$animation"
drag_onto_main_picture "$animation"
wait_for 10 test -s "$folder/默认主图/$number.jpg" || fail "the animation was not filed as $number.jpg"
cmp -s "$animation" "$folder/默认主图/$number.jpg" || fail "默认主图/$number.jpg is not the animation"
first_grab=$(shown "$window" "${main_picture[@]}")
wait_for 10 shows_other_than "$first_grab" "$window" "${main_picture[@]}" ||
  fail "the animated GIF does not play"

echo "== picture-in-picture mode"
title_before=$(shown "$window" "${inset_title_editor_rect[@]}")
click_in "$window" "${picture_in_picture_box[@]}"
wait_for 10 shows_other_than "$title_before" "$window" "${inset_title_editor_rect[@]}" ||
  fail "the inset's title editor did not appear"
close_program

echo "== the next start keeps the library"
start_program
wait_for 60 has_window "$caption" || fail "no window at the second start"
[ "$(stat -c %Y "$folder/SkinH_EL.dll")" = "$library_written" ] || fail "the library was rewritten"
is_hidden "$folder/SkinH_EL.dll" || fail "the library is no longer hidden"
close_program

echo "== the update offer, declined, is recorded for the day"
rm -f "$folder/更新.ini"
start_program_beside_update_server
wait_for 60 has_window "信息：" || fail "no update offer"
offer=$(window_named "信息：")
xdotool mousemove --window "$offer" 10 10
# Escape answers the offer with Cancel.
xdotool key Escape
wait_for 10 has_no_window "信息：" || fail "Escape did not answer the offer"
wait_for 10 test -s "$folder/更新.ini" || fail "the decline was not recorded"
iconv -f GB18030 -t UTF-8 "$folder/更新.ini" | grep -q "更新与否=$(date +%Y)" ||
  fail "更新.ini holds: $(iconv -f GB18030 -t UTF-8 "$folder/更新.ini")"
close_program
kill "$update_server"
update_server=""

echo "== a library that is no engine is fatal"
printf 'no engine in here' >"$folder/SkinH_EL.dll"
start_program
answer_box "错误"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" = 255 ] || fail "the program ended with status $status, not 255"
echo "program under Wine: ok"
