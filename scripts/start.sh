#!/usr/bin/env bash
# Installs what is needed, builds the two programs and starts Plotnik.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh plotnik plotnik-eval
exec build/app/plotnik
