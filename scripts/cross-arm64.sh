#!/usr/bin/env bash
# Cross-builds for arm64, with Debian's g++-aarch64-linux-gnu in the arm64
# build root (see arm64-root.sh): the engine, its tests (the GoogleTest programs
# without Qt) and plotnik-eval, all linked statically, so each runs as
# "qemu-aarch64 PROGRAM" with nothing else set up. As root; installs what it
# needs; the first run makes the root (minutes), later runs rebuild only what
# changed. Progress goes to standard error; the last line on standard output
# is the path of the arm64 plotnik-eval.
#
#   bash scripts/cross-arm64.sh
#   qemu-aarch64 "$(bash scripts/cross-arm64.sh | tail -n1)" '2+2'
#
# The programs are copied to build-arm64/ (plotnik-eval, tests/*); the build
# tree itself stays in the root, where "ctest" runs the tests under qemu
# (scripts/test-arm64.sh).
set -euo pipefail
exec 3>&1 1>&2

root="$(cd "$(dirname "$0")/.." && pwd)"
who=cross-arm64
# shellcheck source=scripts/lib.sh
source "$root/scripts/lib.sh"
# shellcheck source=scripts/arm64-root.sh
source "$root/scripts/arm64-root.sh"
out="$root/build-arm64"

# The cross compiler and, for arm64, the libraries the engine and its tests
# link; qemu runs the tests' listing during the build and the tests in ctest.
need_packages file
enter_arm64_root g++-aarch64-linux-gnu cmake ninja-build qemu-user python3 \
    libboost-math-dev:arm64 libmpfr-dev:arm64 libgmp-dev:arm64 libgtest-dev:arm64

echo "$who: copying the sources into the root"
copy_sources "$arm64_root/plotnik/src"

echo "$who: building"
in_arm64_root cmake -S /plotnik/src -B /plotnik/build-static -G Ninja \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR=aarch64 \
    -DCMAKE_CXX_COMPILER=aarch64-linux-gnu-g++ \
    -DCMAKE_CROSSCOMPILING_EMULATOR=qemu-aarch64 \
    -DPLOTNIK_STATIC=ON -DPLOTNIK_WINDOWS=OFF -DPLOTNIK_TESTS=ON >/dev/null
in_arm64_root cmake --build /plotnik/build-static -j2

# The programs where the clone is, for a run on the host.
rm -rf "$out"
mkdir -p "$out/tests"
cp "$arm64_root/plotnik/build-static/app/plotnik-eval" "$out/"
for t in "$arm64_root"/plotnik/build-static/tests/*; do
    if [ -f "$t" ] && [ -x "$t" ] && file -b "$t" | grep -q 'ARM aarch64'; then cp "$t" "$out/tests/"; fi
done
file -b "$out/plotnik-eval" | grep -q 'ARM aarch64.*statically linked' ||
    fail "plotnik-eval is not a static arm64 program: $(file -b "$out/plotnik-eval")"
echo "$out/plotnik-eval" >&3
