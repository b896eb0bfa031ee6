#!/usr/bin/env bash
# Installs what is needed, builds and runs every test: the unit and window
# tests through CTest, a short fuzzing run, the end-to-end test and the check
# of the Debian package.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
(cd build && ctest --output-on-failure -j2)
if [ -x scripts/fuzz.sh ]; then
  bash scripts/fuzz.sh 30
fi
if [ -x scripts/e2e.sh ]; then
  bash scripts/e2e.sh
fi
# The Debian package, built apart in build-package/, linted and installed
# into a fresh Debian 12 root.
bash scripts/package-check.sh
