#!/usr/bin/env bash
# The engine over the portable extended type (CMake option
# PLOTNIK_PORTABLE_ENGINE=ON, MPFR instead of the x87), built and tested in
# build-portable/ beside the usual build: the engine, its tests (among them
# the differential test of the portable arithmetic against the x87) and
# plotnik-eval, no windows. Incremental; safe to run again.
#
#   bash scripts/portable-engine.sh
#
# Then plotnik_engine_lines runs over the corpus in tests/golden/ and its
# output is held against the x86-64 golden output within the portable
# engine's tolerances (scripts/compare-engine-lines.py), with a table per
# function. See docs/portable-engine.md.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
who=portable-engine
# shellcheck source=scripts/lib.sh
source "$root/scripts/lib.sh"
cd "$root"

need_packages g++ cmake ninja-build libboost-math-dev libmpfr-dev libgmp-dev libgtest-dev googletest python3

build="build-portable"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLOTNIK_PORTABLE_ENGINE=ON \
  -DPLOTNIK_WINDOWS=OFF -DPLOTNIK_TESTS=ON -DPLOTNIK_BENCH=OFF >/dev/null
cmake --build "$build"
(cd "$build" && ctest --output-on-failure -j2)

# The engine lines over the committed corpus, held against the x86-64 golden
# output within the portable engine's tolerances (CTest ran the same check;
# this prints the table per function).
golden=tests/golden
"$build/tests/plotnik_engine_lines" <"$golden/engine-corpus.tsv" >"$build/engine-lines.out"
python3 scripts/compare-engine-lines.py "$golden/engine-corpus.tsv" "$golden/engine-x86-64.tsv" \
  "$build/engine-lines.out" || fail "the engine lines differ from the golden output beyond the tolerances"
echo "$who: the portable engine passed its tests"
