#!/usr/bin/env bash
# Installs what is needed, builds and starts Plotnik.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
if [ -x build/app/plotnik ]; then
  exec build/app/plotnik
else
  exec build/app/plotnik-eval --help
fi
