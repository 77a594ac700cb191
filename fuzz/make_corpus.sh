#!/usr/bin/env bash
# Makes the fuzz targets' seed corpora with real tools (run by hand; the results are committed).
# Pictures are tiny so that the fuzzer spends its time on structure, not on pixels.
#   fuzz/make_corpus.sh BUILD_DIR   (a build of the program, for the skins and the picture block)
set -euo pipefail
build=$(realpath "$1")
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
im=convert-im6.q16

corpus() { rm -rf "corpus/$1"; mkdir -p "corpus/$1"; }

corpus picture
$im -size 16x12 plasma:fractal -seed 3 "$work/p.ppm"
cjpeg -quality 80 "$work/p.ppm" > corpus/picture/baseline.jpg
cjpeg -quality 80 -progressive "$work/p.ppm" > corpus/picture/progressive.jpg
cjpeg -quality 80 -restart 1 -sample 1x1 "$work/p.ppm" > corpus/picture/restart_444.jpg
# Big enough (2 MP) for the decoder to cut it at a restart marker and decode the halves on two
# cores; a gradient under coarse tables keeps it small.
$im -size 1600x1300 gradient:red-blue "$work/big.ppm"
cjpeg -quality 30 -optimize -restart 1 "$work/big.ppm" > corpus/picture/restart_rows_2mp.jpg
cjpeg -grayscale "$work/p.ppm" > corpus/picture/grey.jpg
$im "$work/p.ppm" -orient right-top corpus/picture/exif_turned.jpg
$im "$work/p.ppm" -colorspace CMYK corpus/picture/cmyk.jpg
$im "$work/p.ppm" -alpha set -channel A -evaluate set 50% corpus/picture/alpha.png
$im "$work/p.ppm" -interlace PNG corpus/picture/interlaced.png
$im "$work/p.ppm" -colors 4 corpus/picture/palette.png
cwebp -quiet -q 50 "$work/p.ppm" -o corpus/picture/lossy.webp 2>/dev/null || $im "$work/p.ppm" corpus/picture/lossy.webp
$im "$work/p.ppm" "$work/p.png"
cwebp -quiet -lossless "$work/p.png" -o corpus/picture/lossless.webp
$im "$work/p.ppm" -flip "$work/q.png"
img2webp -loop 0 -d 40 "$work/p.png" "$work/q.png" -o corpus/picture/animated.webp >/dev/null
$im -delay 4 "$work/p.ppm" "$work/q.png" -colors 8 -loop 0 corpus/picture/animated.gif
$im "$work/p.ppm" -colors 8 corpus/picture/still.gif
$im "$work/p.ppm" corpus/picture/picture.bmp
$im "$work/p.ppm" -resize 16x16! corpus/picture/icon.ico
$im "$work/p.ppm" corpus/picture/picture.tiff
heif-enc -q 30 "$work/p.png" -o corpus/picture/photo.heic >/dev/null
heif-enc -A -q 30 -p chroma=422 "$work/p.png" -o corpus/picture/photo.avif >/dev/null

corpus progressive_jpeg
cp corpus/picture/progressive.jpg corpus/progressive_jpeg/
cjpeg -quality 80 -progressive -restart 1 "$work/p.ppm" > corpus/progressive_jpeg/restart.jpg
cjpeg -quality 80 -progressive -sample 2x1 "$work/p.ppm" > corpus/progressive_jpeg/422.jpg
cjpeg -progressive -grayscale "$work/p.ppm" > corpus/progressive_jpeg/grey.jpg

corpus exif
# An APP1 body as cameras write it: "Exif", then a little-endian TIFF header and one IFD whose
# orientation entry says "turned a quarter" (6); and the same big-endian.
printf 'Exif\0\0II*\0\10\0\0\0\1\0\22\1\3\0\1\0\0\0\6\0\0\0\0\0\0\0' > corpus/exif/little_endian
printf 'Exif\0\0MM\0*\0\0\0\10\0\1\1\22\0\3\0\0\0\1\0\6\0\0\0\0\0\0' > corpus/exif/big_endian

corpus skin_file
cp "$build"/assets/skins/built_in/skin_1.she "$build"/assets/skins/built_in/skin_20.she corpus/skin_file/

corpus settings
printf '[今日更新]\r\n更新与否=2026年12月13日\r\n更新官网=http://www.tavrin.example/\r\n' | iconv -f UTF-8 -t GB18030 > corpus/settings/declined.ini
printf '; note\n[a]\nb = "quoted"\n[A]\nB=second\n' > corpus/settings/quoted.ini

corpus http_text
printf 'http://www.tavrin.example:8080/gx/orvanel.htm?a=1\0Set-Cookie: a=1; path=/' > corpus/http_text/address_and_cookie
printf 'a=1; b=2; a=3\0; ' > corpus/http_text/cookies
printf 'Location: https://user@host/x\0=' > corpus/http_text/location

corpus codepage
printf 'Orvanel 表情 🐱 news' > corpus/codepage/utf8
printf '新闻联播' | iconv -f UTF-8 -t GB18030 > corpus/codepage/gb18030
printf '\xc3\x28 \xf0\x9f' > corpus/codepage/broken_utf8

corpus prescaled_block
head -c 2048 "$build"/assets/prescaled/prescaled_built_in_pictures.bin > corpus/prescaled_block/block_start

corpus batch_line
printf '{"headline": "猫咪当选年度人物", "today": true, "output": "1.png"}' > corpus/batch_line/headline
printf '{"inset": "a.png", "inset-title": "现场", "output": "2.webp", "month": "7"}' > corpus/batch_line/inset
printf '{"output": "3.bmp", "ticker": "\\u6eda\\u52a8 \\ud83d\\udc31"}' > corpus/batch_line/escapes
du -sh corpus
