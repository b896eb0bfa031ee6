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

# One model for both backends: on a random corpus aimed at the functions
# computed in software, and on the elementary functions themselves, the
# portable build gives the x87 build's bits (build/, when it is there; the
# sine, cosine and tangent may differ as scripts/compare-engine-lines.py says).
if [ -x build/tests/plotnik_engine_lines ] && [ -x build/tests/plotnik_elementary_lines ]; then
    make_work_dir "$who"
    python3 scripts/family-corpus.py >"$work/family.tsv"
    build/tests/plotnik_engine_lines <"$work/family.tsv" >"$work/family.x87"
    "$build/tests/plotnik_engine_lines" <"$work/family.tsv" >"$work/family.portable"
    python3 scripts/compare-engine-lines.py "$work/family.tsv" "$work/family.x87" "$work/family.portable" ||
        fail "the portable engine differs from the x87 build on the random corpus beyond the tolerances"
    build/tests/plotnik_elementary_lines 100000 >"$work/elementary.x87"
    "$build/tests/plotnik_elementary_lines" 100000 >"$work/elementary.portable"
    cmp "$work/elementary.x87" "$work/elementary.portable" ||
        fail "the portable elementary functions differ from the x87 build's"
    echo "$who: the random corpus and the elementary functions agree with the x87 build"
fi
echo "$who: passed"
