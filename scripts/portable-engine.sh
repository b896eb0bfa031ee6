#!/usr/bin/env bash
# The engine over the portable extended type (CMake option
# PLOTNIK_PORTABLE_ENGINE=ON, MPFR instead of the x87), built and tested in
# build-portable/ beside the usual build: the engine, its tests (among them
# the differential test of the portable arithmetic against the x87) and
# plotnik-eval, no windows. Incremental; safe to run again.
#
#   bash scripts/portable-engine.sh
#
# When the golden engine lines are there (tests/golden/, with the tool
# plotnik_engine_lines and scripts/compare-engine-lines.py), the tool also
# runs over the corpus here and its output is held against the x86-64 golden
# output within the portable engine's tolerances.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
who=portable-engine
# shellcheck source=scripts/lib.sh
source "$root/scripts/lib.sh"
cd "$root"

need_packages g++ cmake ninja-build libboost-math-dev libmpfr-dev libgmp-dev libgtest-dev googletest

build=build-portable
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLOTNIK_PORTABLE_ENGINE=ON \
  -DPLOTNIK_WINDOWS=OFF -DPLOTNIK_TESTS=ON -DPLOTNIK_BENCH=OFF >/dev/null
cmake --build "$build"
(cd "$build" && ctest --output-on-failure -j2)

# The differential harness over the corpus, when it is there.
corpus_dir=tests/golden
if [ -f scripts/compare-engine-lines.py ] && [ -x "$build/tests/plotnik_engine_lines" ]; then
  python3 scripts/compare-engine-lines.py --tool "$build/tests/plotnik_engine_lines" --golden "$corpus_dir"
else
  echo "$who: no engine-lines harness yet (scripts/compare-engine-lines.py, plotnik_engine_lines); skipped"
fi
echo "$who: the portable engine passed its tests"
