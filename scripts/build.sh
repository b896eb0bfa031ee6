#!/usr/bin/env bash
# Configures and builds the Release tree in build/ (incremental).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLOTNIK_BENCH=ON >/dev/null
cmake --build build
