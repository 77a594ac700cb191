#!/usr/bin/env bash
# The Windows installer under Wine, in a fresh prefix of its own on the run's X display, used as a
# person uses it: installed silently for the user alone; the Start-menu shortcut starting the
# program; "Open with" registered for every picture kind, a picture opened through it filed into
# 默认主图, and nobody's default taken over; a newer installer refused while the program runs,
# then upgrading in place (one entry, the newer version), and an older one refused; and the
# uninstaller, started as "Programs and
# Features" starts it, removing the program, its shortcut and its registration while the user's
# pictures beside it stay, byte for byte.
#   installer_under_wine.sh PATH_TO_ORVANEL_EXE PATH_TO_ICON PROJECT_VERSION
set -euo pipefail
program=$1
icon=$2
version=$3
root=$(cd "$(dirname "$0")/../../.." && pwd)
caption="Orvanel表情制作软件D1.0——Tavrin软件出品"
work=$(mktemp -d)
# A prefix of its own, with the run's locale (made by scripts/test_windows.sh).
source "$root/scripts/wine_session.sh"
wine_session_own_folder "$work"

finish() {
  wine_session_end
  rm -rf "$work"
}
trap finish EXIT

close_program() {
  wine_run taskkill /im orvanel.exe >/dev/null 2>&1 || true
  wait_for 30 has_no_window "$caption" || fail "the program did not end when its window was closed"
}
unix_path() { wine_run winepath -u "$1" 2>/dev/null; }
windows_path() { wine_run winepath -w "$1" 2>/dev/null; }

# A registry branch as `reg query /s` prints it (in the prefix's code page, 936), into a file:
# a key's full name on a line, then a line for each value: name, type and data, four spaces apart.
dump_registry() {
  wine_run reg query "$1" /s 2>/dev/null | iconv -f GB18030 -t UTF-8 | tr -d '\r' >"$2"
}
has_key() { grep -qxF "$2" "$1"; }
# value_of DUMP KEY NAME: the data of the value, "(默认)" naming the key's default; status 1 when
# the key has no such value.
value_of() {
  key=$2 name=$3 awk '
    $0 == ENVIRON["key"] { inside = 1; next }
    /^HKEY_/ { inside = 0 }
    inside && split($0, field, "    ") >= 3 && field[2] == ENVIRON["name"] {
      print field[4]; found = 1
    }
    END { exit !found }' "$1"
}

classes='HKEY_CURRENT_USER\Software\Classes'
uninstall_keys='HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Uninstall'
machine_uninstall_keys='HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall'
entry="$uninstall_keys\\Orvanel"
# Every picture kind the program reads (pictures/picture_format.h), by the names files carry.
picture_kinds=(.jpg .jpeg .png .bmp .gif .webp .heic .heif .avif .tif .tiff .ico .cur)

echo "== a fresh prefix, and two installers of the program"
wine_session_start_prefix
x86_64-w64-mingw32-strip -o "$work/orvanel.exe" "$program"
older="$work/orvanel-$version-setup.exe"
newer="$work/orvanel-$version.1-setup.exe"
bash "$root/packaging/windows/make_installer.sh" "$work/orvanel.exe" "$icon" "$version" "$older"
bash "$root/packaging/windows/make_installer.sh" "$work/orvanel.exe" "$icon" "$version.1" "$newer"
# Choices of the user's and of other programs, which the installer must keep: another viewer is
# the default for PNG files, and offered for JPEG ones.
wine_run reg add 'HKCU\Software\Classes\.png' /ve /d OtherViewer.png /f >/dev/null 2>&1
wine_run reg add 'HKCU\Software\Classes\.jpg\OpenWithProgids' /v OtherViewer.jpg /d "" /f \
  >/dev/null 2>&1
local_app_data=$(unix_path "$(wine_run cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')")
app_data=$(unix_path "$(wine_run cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')")
installed="$local_app_data/Programs/Orvanel"
shortcut="$app_data/Microsoft/Windows/Start Menu/Programs/Orvanel.lnk"
installed_exe_windows="$(windows_path "$installed")\\orvanel.exe"

echo "== installed silently, for this user, with no administrator"
wine_run "$older" /S || fail "the silent install failed with status $?"
cmp -s "$work/orvanel.exe" "$installed/orvanel.exe" || fail "no orvanel.exe in $installed"
dump_registry "$uninstall_keys" "$work/uninstall.txt"
[ "$(value_of "$work/uninstall.txt" "$entry" DisplayVersion)" = "$version" ] ||
  fail "the uninstall entry records: $(cat "$work/uninstall.txt")"

echo "== the Start-menu shortcut starts the program, with its icon"
[ -s "$shortcut" ] || fail "no shortcut $shortcut"
# The shell link's target (its link information's local path) and its icon location.
mapfile -t link < <(python3 - "$shortcut" <<'EOF'
import struct, sys

data = open(sys.argv[1], "rb").read()
flags = struct.unpack_from("<I", data, 0x14)[0]
position = 0x4C
if flags & 0x1:  # the item list, which the path below says again
    position += 2 + struct.unpack_from("<H", data, position)[0]
target = ""
if flags & 0x2:  # the link information: its local base path
    size, _, _, _, path_offset = struct.unpack_from("<IIIII", data, position)
    end = data.index(b"\0", position + path_offset)
    # In the system's code page: 936 in this prefix.
    target = data[position + path_offset : end].decode("gb18030")
    position += size
icon = ""
for bit in (0x4, 0x8, 0x10, 0x20, 0x40):  # name, relative path, folder, arguments, icon
    if flags & bit:
        count = struct.unpack_from("<H", data, position)[0]
        width = 2 if flags & 0x80 else 1
        text = data[position + 2 : position + 2 + count * width]
        position += 2 + count * width
        if bit == 0x40:
            icon = text.decode("utf-16-le" if width == 2 else "latin-1").rstrip("\0")
print(target)
print(icon)
EOF
)
[ "${link[0]}" = "$installed_exe_windows" ] || fail "the shortcut leads to ${link[0]}"
[ "${link[1]}" = "$installed_exe_windows" ] || fail "the shortcut's icon is ${link[1]}"
has_no_window "$caption" || fail "a window titled $caption is open already"
wine_run start /unix "$shortcut" >/dev/null 2>&1
wait_for 60 has_window "$caption" || fail "the shortcut brought up no window"
# The per-user folder can be written, so the program keeps its files beside itself there.
wait_for 10 test -s "$installed/SkinH_EL.dll" || fail "the program wrote no skin library beside itself"
close_program

echo "== \"Open with\" for every picture kind, and nobody's default taken"
dump_registry "$classes" "$work/classes.txt"
command="\"$installed_exe_windows\" \"%1\""
for key in "$classes\\Applications\\orvanel.exe" "$classes\\Orvanel.Picture"; do
  [ "$(value_of "$work/classes.txt" "$key\\shell\\open\\command" "(默认)")" = "$command" ] ||
    fail "$key opens with: $(value_of "$work/classes.txt" "$key\\shell\\open\\command" "(默认)")"
done
for kind in "${picture_kinds[@]}"; do
  value_of "$work/classes.txt" "$classes\\Applications\\orvanel.exe\\SupportedTypes" "$kind" >/dev/null ||
    fail "$kind is not among the program's supported types"
  value_of "$work/classes.txt" "$classes\\$kind\\OpenWithProgids" Orvanel.Picture >/dev/null ||
    fail "$kind does not offer Orvanel.Picture"
  has_key "$work/classes.txt" "$classes\\$kind\\OpenWithList\\orvanel.exe" ||
    fail "$kind's open-with list has no orvanel.exe"
  [[ "$(value_of "$work/classes.txt" "$classes\\$kind" "(默认)" || true)" != *Orvanel* ]] ||
    fail "$kind was made to open with the program"
done
[ "$(value_of "$work/classes.txt" "$classes\\.png" "(默认)")" = OtherViewer.png ] ||
  fail "the PNG files' default was changed"

echo "== a picture opened with the program is filed into 默认主图"
# The folder of a user who has browsed it (the program files pictures only into a folder that
# exists), holding a picture of the user's own.
own_picture="$installed/默认主图/1.jpg"
mkdir -p "$installed/默认主图"
convert -size 320x240 gradient:blue-white -quality 90 "$own_picture"
cp "$own_picture" "$work/own_picture"
picture="$work/我的照片.jpg"
convert -size 320x240 gradient:red-blue -quality 90 "$picture"
# The registered command, with the file in place of %1, as Explorer starts it.
wine_run "$installed/orvanel.exe" "$(windows_path "$picture")" >/dev/null 2>&1 &
# The copy among the numbered pictures (the folder may have been seeded with the built-in ones).
filed_picture() {
  local file
  for file in "$installed/默认主图"/*; do
    if cmp -s "$picture" "$file"; then
      echo "$file"
      return 0
    fi
  done
  return 1
}
wait_for 60 filed_picture || fail "the opened picture was not filed into 默认主图: $(ls "$installed/默认主图" 2>&1)"
filed=$(filed_picture)
close_program
# A frame the user saved there as well.
saved_frame="$installed/保存图片/我的画面.jpg"
mkdir -p "$installed/保存图片"
convert -size 600x433 gradient:green-yellow "bmp:$saved_frame"
cp "$saved_frame" "$work/saved_frame"

echo "== a newer installer upgrades in place, once the program is closed; an older one is refused"
# The running program's file cannot be replaced: the upgrade says so and records nothing.
wine_run start /unix "$shortcut" >/dev/null 2>&1
wait_for 60 has_window "$caption" || fail "the shortcut brought up no window"
status=0
wine_run "$newer" /S || status=$?
[ "$status" = 4 ] || fail "the upgrade over the running program ended with status $status"
dump_registry "$uninstall_keys" "$work/uninstall.txt"
[ "$(value_of "$work/uninstall.txt" "$entry" DisplayVersion)" = "$version" ] ||
  fail "a version was recorded that was not installed"
close_program
wine_run "$newer" /S || fail "the upgrade failed with status $?"
dump_registry "$uninstall_keys" "$work/uninstall.txt"
dump_registry "$machine_uninstall_keys" "$work/machine_uninstall.txt"
entries=$(cat "$work/uninstall.txt" "$work/machine_uninstall.txt" |
  grep -c -x '    DisplayName    REG_SZ    Orvanel' || true)
[ "$entries" = 1 ] || fail "$entries uninstall entries after the upgrade"
[ "$(value_of "$work/uninstall.txt" "$entry" DisplayVersion)" = "$version.1" ] ||
  fail "the upgrade recorded version $(value_of "$work/uninstall.txt" "$entry" DisplayVersion)"
cmp -s "$picture" "$filed" || fail "the upgrade changed the filed picture"
cmp -s "$work/own_picture" "$own_picture" || fail "the upgrade changed the user's picture"
status=0
wine_run "$older" /S || status=$?
[ "$status" != 0 ] || fail "the older installer ran over the newer version"
dump_registry "$uninstall_keys" "$work/uninstall.txt"
[ "$(value_of "$work/uninstall.txt" "$entry" DisplayVersion)" = "$version.1" ] ||
  fail "the older installer recorded $(value_of "$work/uninstall.txt" "$entry" DisplayVersion)"

echo "== uninstalled as \"Programs and Features\" does it: the user's pictures stay"
quiet_uninstall=$(value_of "$work/uninstall.txt" "$entry" QuietUninstallString)
[ "$quiet_uninstall" = "\"$(windows_path "$installed")\\uninstall.exe\" /S" ] ||
  fail "the quiet uninstall command is $quiet_uninstall"
# The uninstaller goes on from a copy of itself in the temporary folder and returns at once.
wine_run "$installed/uninstall.exe" /S
uninstalled() { [ ! -e "$installed/uninstall.exe" ] && [ ! -e "$installed/orvanel.exe" ]; }
wait_for 60 uninstalled || fail "the program is still installed"
entry_gone() {
  dump_registry "$uninstall_keys" "$work/uninstall.txt"
  ! has_key "$work/uninstall.txt" "$entry"
}
wait_for 30 entry_gone || fail "the uninstall entry stayed"
for file in SkinH_EL.dll 更新.ini; do
  [ ! -e "$installed/$file" ] || fail "$file stayed"
done
[ ! -e "$shortcut" ] || fail "the shortcut stayed"
cmp -s "$picture" "$filed" || fail "the filed picture in 默认主图 is gone or changed"
cmp -s "$work/own_picture" "$own_picture" || fail "the user's picture in 默认主图 is gone or changed"
cmp -s "$work/saved_frame" "$saved_frame" || fail "the user's frame in 保存图片 is gone or changed"
dump_registry "$classes" "$work/classes.txt"
! grep -qi 'orvanel' "$work/classes.txt" || fail "registration stayed: $(grep -i orvanel "$work/classes.txt")"
[ "$(value_of "$work/classes.txt" "$classes\\.png" "(默认)")" = OtherViewer.png ] ||
  fail "the PNG files' default went with the program"
value_of "$work/classes.txt" "$classes\\.jpg\\OpenWithProgids" OtherViewer.jpg >/dev/null ||
  fail "the other viewer's offer for JPEG files went with the program"
# A kind nobody else had registered is left as it was before.
! has_key "$work/classes.txt" "$classes\\.heic" || fail "an empty .heic key stayed"
echo "installer under Wine: ok"
