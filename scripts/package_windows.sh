#!/usr/bin/env bash
# Makes the Windows program as people get it, into BUILD/package/: an installer (NSIS, per user:
# packaging/windows/) and a portable zip that holds orvanel.exe alone, both from the program
# stripped of its debugging information. Checks them as a download site would: the zip's one
# file, and the version information, manifest and icon still in the stripped program. Installing,
# upgrading and uninstalling are tested under Wine by tests/e2e/windows/installer_under_wine.sh.
#   scripts/package_windows.sh          builds build-windows/ first (scripts/build_windows.sh)
#   scripts/package_windows.sh BUILD    packages BUILD as it was built (CI: the tree its tests ran on)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -eq 0 ]; then
  bash scripts/build_windows.sh
  build="build-windows"
else
  bash scripts/setup.sh
  build=$1
fi
program="$build/app/orvanel.exe"
[ -f "$program" ] || {
  echo "package_windows: no $program; build it with scripts/build_windows.sh" >&2
  exit 1
}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
work=$(mktemp -d "${TMPDIR:-/tmp}/orvanel-package-windows.XXXXXX")
trap 'rm -rf "$work"' EXIT
out=$(realpath -m "$build/package")
installer="$out/orvanel-$version-setup.exe"
portable="$out/orvanel-$version-portable.zip"

echo "== the program, without its debugging information"
# Debugging information is three quarters of the built file; the resources stay.
x86_64-w64-mingw32-strip -o "$work/orvanel.exe" "$program"
python3 tests/e2e/windows/executable_resources.py "$work/orvanel.exe" "$version"

echo "== installer and portable zip"
rm -rf "$out"
mkdir -p "$out"
bash packaging/windows/make_installer.sh "$work/orvanel.exe" "$build/app/orvanel.ico" "$version" \
  "$installer"
# -X: no Unix owners or permissions, which mean nothing on Windows.
(cd "$work" && zip -q -X -9 "$portable" orvanel.exe)
echo "installer: $installer ($(stat -c %s "$installer") bytes)"
echo "portable: $portable ($(stat -c %s "$portable") bytes)"

echo "== the zip holds orvanel.exe alone"
[ "$(unzip -Z1 "$portable")" = orvanel.exe ] || {
  echo "package_windows: the zip holds $(unzip -Z1 "$portable" | tr '\n' ' ')" >&2
  exit 1
}
unzip -p "$portable" orvanel.exe | cmp - "$work/orvanel.exe"
echo "zip: orvanel.exe alone"
