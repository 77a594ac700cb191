#!/usr/bin/env bash
# Builds the program and starts it from its build folder, which is then its program directory.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)" --target orvanel
exec build/app/orvanel "$@"
