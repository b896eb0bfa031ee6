#!/usr/bin/env bash
# Installs what is needed, builds and runs every test: the formatting of the
# sources, shellcheck over the scripts, the unit and window tests through
# CTest, the same suite again under the sanitizers, a short fuzzing run, the
# end-to-end tests, the same bits natively and under an emulated x87, the
# check of the Debian package, and the engine's portable backend on x86-64
# and on arm64 under qemu (with the arm64 package).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# Quick, so before the long builds.
bash scripts/check-format.sh
bash scripts/check-scripts.sh
# The benchmarks are built, not run: their code stays in step with the rest.
bash scripts/build.sh --bench
(cd build && ctest --output-on-failure -j2)
bash scripts/sanitize.sh
bash scripts/fuzz.sh 30
bash scripts/e2e.sh
# The plot on a screen scaled by 2, and its point read over the AT-SPI bus.
bash scripts/e2e-access.sh
# The same bits on every processor: the x87 build natively and under
# qemu-x86_64, and no x87 transcendental instruction within the engine's reach.
bash scripts/processor-independence.sh
# The Debian package, built apart in build-package/, linted and installed
# into a fresh Debian 12 root.
bash scripts/package-check.sh
# The portable engine (MPFR in place of the x87) built and tested here, held
# against the x86-64 golden output; then the same on arm64 under qemu, with
# the arm64 package.
bash scripts/portable-engine.sh
bash scripts/test-arm64.sh
