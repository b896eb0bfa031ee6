#!/usr/bin/env bash
# Installs what building and running the program needs (no test or benchmark
# tools), builds the two programs and starts Plotnik.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --program
bash scripts/build.sh --no-tests plotnik plotnik-eval
exec build/app/plotnik
