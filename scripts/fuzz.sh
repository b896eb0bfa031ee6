#!/usr/bin/env bash
# Fuzzes the engine with libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer: scripts/fuzz.sh [SECONDS] [JOBS]
# A crash, a leak, undefined behaviour or an input slower than 1 s fails it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
jobs=${2:-1}

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++-14 -DPLOTNIK_WINDOWS=OFF -DPLOTNIK_TESTS=OFF \
    -DPLOTNIK_FUZZ=ON -DPLOTNIK_SANITIZE=ON >/dev/null
cmake --build build-fuzz --target fuzz_expression

# The committed seeds stay as they are; what the fuzzer learns goes to a work
# folder next to them (ignored by git).
mkdir -p fuzz/corpus-work
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export ASAN_OPTIONS=detect_leaks=1
# Readable stack traces in a report (llvm-14 comes with clang-14).
[ -x /usr/lib/llvm-14/bin/llvm-symbolizer ] && export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
args=(-max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 -max_len=12000
    -print_final_stats=1 -artifact_prefix=build-fuzz/)
if [ "$jobs" -gt 1 ]; then
    args+=(-fork="$jobs" -ignore_crashes=0)
fi
build-fuzz/fuzz/fuzz_expression "${args[@]}" fuzz/corpus-work fuzz/corpus
