#!/usr/bin/env bash
# Cross-builds the Windows program's layers and their tests into build-windows/ with mingw-w64
# (cmake/mingw-w64-x86_64.cmake), its libraries first (scripts/windows_libraries.sh); the Linux
# builds are not touched.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/windows_libraries.sh
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)"
