#!/usr/bin/env bash
# Builds the whole test suite with AddressSanitizer (leak detection on) and
# UndefinedBehaviorSanitizer in build-asan/ and runs it: the engine, the
# windows (offscreen) and the program itself. Any report fails the run.
# fontconfig keeps its parsed configuration until the process ends; that one
# leak of a system library is suppressed by tests/lsan.supp.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"

launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPLOTNIK_SANITIZE=ON -DPLOTNIK_BENCH=OFF -DPLOTNIK_FUZZ=OFF "${launcher[@]}" >/dev/null
cmake --build build-asan
(cd build-asan && ctest --output-on-failure -j2)
