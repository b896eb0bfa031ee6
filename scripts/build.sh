#!/usr/bin/env bash
# Configures and builds the Release tree in build/ (incremental):
#   bash scripts/build.sh            everything: programs, tests, benchmarks
#   bash scripts/build.sh TARGET...  only those targets
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLOTNIK_BENCH=ON >/dev/null
if (($#)); then
  cmake --build build --target "$@"
else
  cmake --build build
fi
