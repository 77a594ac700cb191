#!/usr/bin/env bash
# Makes the Windows program's installer (orvanel.nsi beside this file) with NSIS's makensis:
#   packaging/windows/make_installer.sh ORVANEL_EXE ICON_FILE VERSION OUTPUT_EXE
# VERSION is the project's (CMake's PROJECT_VERSION); the installer records it, and a later one
# with a higher version upgrades in place.
set -euo pipefail
program=$(realpath "$1")
icon=$(realpath "$2")
version=$3
output=$(realpath -m "$4")
# Windows' version resources take exactly four numbers.
IFS=. read -r -a numbers <<<"$version"
while [ "${#numbers[@]}" -lt 4 ]; do numbers+=(0); done
version4=$(IFS=.; echo "${numbers[*]:0:4}")
# -V2: warnings and errors only; the script is UTF-8 (its Chinese texts and file names).
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DVERSION4="$version4" \
  -DPROGRAM="$program" -DICON="$icon" -DOUTPUT="$output" "$(dirname "$0")/orvanel.nsi"
