#!/usr/bin/env bash
# Builds the program and starts it from its build folder, which is then its program directory.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target orvanel
exec build/app/orvanel "$@"
