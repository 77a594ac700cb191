#!/usr/bin/env bash
# Makes the Debian package from a build that was already made and tested (build/ by default),
# into its package/ folder, and checks it as a distribution would: the desktop entry and the AppStream file as installed, the
# package's files against the install rules, and lintian on the package.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
work=$(mktemp -d "${TMPDIR:-/tmp}/orvanel-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

echo "== package"
rm -rf "$build/package"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$build/package" >/dev/null
debs=("$build"/package/orvanel_*.deb)
deb=${debs[0]}
echo "package: $(basename "$deb")"
echo "depends: $(dpkg-deb --field "$deb" Depends)"

echo "== installed files"
cmake --install "$build" --prefix "$work/root/usr" >/dev/null
desktop-file-validate "$work/root/usr/share/applications/example.tavrin.Orvanel.desktop"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/example.tavrin.Orvanel.metainfo.xml"

echo "== package contents against the install rules"
diff <(cd "$work/root" && find . -type f -o -type l | sort) \
     <(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sort)
echo "contents: as installed"

echo "== lintian"
# Errors fail the check; warnings are listed for the reader.
lintian --fail-on error --info "$deb"
echo "lintian: no errors"
