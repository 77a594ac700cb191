#!/usr/bin/env bash
# `orvanel.exe render` under Wine as scripts run it, in the run's prefix: its output redirected to
# files (as a script's is), the exit status telling the outcome (0 done, 1 a failed input or
# output, 2 a usage error), messages in UTF-8 naming the file or the batch line, a PNG written to
# standard output byte for byte, news clips as MP4 and GIF that ffprobe reads, and a batch file given with Windows' own separators whose
# relative pictures and outputs are taken from its folder, every line made.
#   render_under_wine.sh PATH_TO_ORVANEL_EXE
set -euo pipefail
program=$1
root=$(cd "$(dirname "$0")/../../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$root/scripts/wine_session.sh"
cp "$program" "$work/orvanel.exe"
windows_path() { wine_run winepath -w "$1" 2>/dev/null; }

# render EXPECTED_STATUS ARGUMENTS...: runs the command, its output in $work/out and its messages
# in $work/err.
render() {
  local expected=$1 status=0
  shift
  wine_run "$work/orvanel.exe" render "$@" >"$work/out" 2>"$work/err" || status=$?
  [ "$status" = "$expected" ] ||
    fail "render $* ended with $status, not $expected: $(cat "$work/err")"
}
said() { grep -q -F -e "$1" "$work/err" || fail "the messages do not say “$1”: $(cat "$work/err")"; }

echo "== help, version and usage errors"
render 0 --help
grep -q "用法" "$work/out" || fail "the help does not say 用法"
render 0 --version
[ "$(cat "$work/out")" = "orvanel 1.0" ] || fail "the version is $(cat "$work/out")"
render 2 --colour red -o x.png
said "--colour"
said "用 orvanel render --help 查看用法"

echo "== one frame, to a file and to standard output"
render 0 --headline "猫咪当选年度人物" --ticker "本台消息" -o "$(windows_path "$work/frame.bmp")"
[ "$(stat -c %s "$work/frame.bmp")" = 779454 ] || fail "the BMP is not 600 × 433 × 24 bits"
render 0 --headline "猫咪当选年度人物" --ticker "本台消息" -o -
[ "$(head -c 4 "$work/out" | od -An -tx1 | tr -d ' ')" = 89504e47 ] || fail "no PNG on standard output"
convert "png:$work/out" "$work/from_output.ppm" || fail "the PNG on standard output does not decode"
convert "bmp:$work/frame.bmp" "$work/from_file.ppm"
cmp -s "$work/from_output.ppm" "$work/from_file.ppm" || fail "the PNG is not the BMP's frame"

echo "== failures name the file and write nothing"
render 1 --picture "$(windows_path "$work/gone.jpg")" -o "$(windows_path "$work/f.png")"
said "gone.jpg"
said "文件不存在"
[ ! -e "$work/f.png" ] || fail "a frame was written for a missing picture"
render 1 -o "$(windows_path "$work/no/such/folder/f.png")"
said "f.png"

echo "== news clips that other programs play"
render 0 --headline "猫咪当选年度人物" --ticker "本台消息：今晚有雪" --animate --seconds 2 \
  -o "$(windows_path "$work/news.mp4")"
facts=$(ffprobe -v error -count_frames -select_streams v:0 \
  -show_entries stream=codec_name,width,height,nb_read_frames -of default=noprint_wrappers=1 \
  "$work/news.mp4")
[ "$facts" = $'codec_name=h264\nwidth=600\nheight=434\nnb_read_frames=50' ] ||
  fail "the MP4 is not two seconds of 600-pixel H.264: $facts"
render 0 --ticker "短讯" --animate --seconds 1 -o "$(windows_path "$work/news.gif")"
[ "$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames \
  -of csv=p=0 "$work/news.gif")" -gt 1 ] || fail "the GIF does not move"
render 2 --animate -o "$(windows_path "$work/f.png")"

echo "== a batch file beside its pictures, one bad line among them"
mkdir -p "$work/batch/pictures" "$work/batch/made"
convert -size 320x200 gradient:red-blue "$work/batch/pictures/photo.jpg"
for line in $(seq 1 24); do
  if [ "$line" = 13 ]; then
    echo '{"output": "made/13.tif"}'
  else
    printf '{"headline": "第 %d 条新闻", "picture": "pictures/photo.jpg", "output": "made/%d.png"}\n' \
      "$line" "$line"
  fi
done >"$work/batch/frames.jsonl"
render 1 --batch "$(windows_path "$work/batch/frames.jsonl")"
said "第 13 行"
said "共 24 行：生成 23 张，失败 1 行"
[ "$(find "$work/batch/made" -name '*.png' | wc -l)" = 23 ] || fail "the batch did not make 23 frames"
convert "$work/batch/made/1.png" "$work/1.ppm"
convert "$work/batch/made/2.png" "$work/2.ppm"
! cmp -s "$work/1.ppm" "$work/2.ppm" || fail "two lines with other headlines made the same frame"
echo "render under Wine: ok"
