#!/usr/bin/env bash
# Configures and builds the Release tree in build/ (incremental):
#   bash scripts/build.sh              the programs and the tests
#   bash scripts/build.sh --bench      also the benchmarks (Google Benchmark
#                                      and muParser; the test command does this)
#   bash scripts/build.sh --no-tests   the programs alone (the start command:
#                                      no GoogleTest needed)
#   bash scripts/build.sh [OPTION...] TARGET...
#                                      only those targets
# Each run sets both choices afresh: what was not asked for is not built.
set -euo pipefail
cd "$(dirname "$0")/.."

bench=OFF
tests=ON
while (($#)); do
    case "$1" in
        --bench) bench=ON ;;
        --no-tests) tests=OFF ;;
        -*)
            echo "build: unknown option $1 (usage: build.sh [--bench] [--no-tests] [TARGET...])" >&2
            exit 2
            ;;
        *) break ;;
    esac
    shift
done

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLOTNIK_BENCH="$bench" -DPLOTNIK_TESTS="$tests" >/dev/null
if (($#)); then
    cmake --build build --target "$@"
else
    cmake --build build
fi
