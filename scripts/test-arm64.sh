#!/usr/bin/env bash
# Plotnik on arm64, under qemu-aarch64 on this machine:
#  - the engine, its tests and plotnik-eval cross-built (scripts/cross-arm64.sh);
#  - every engine test there, through ctest in the arm64 build root;
#  - plotnik_engine_lines over the committed corpus, held against the x86-64
#    golden output with the tolerances of scripts/compare-engine-lines.py;
#  - the same over a random corpus aimed at the functions computed in
#    software (scripts/family-corpus.py), against the x86-64 build;
#  - plotnik-eval against the x86-64 one over the corpus' plain texts in each
#    angle unit: the same printed text on at least 99.99 % of the lines;
#  - the arm64 Debian package (scripts/package-check-arm64.sh).
#
# As root; installs its own tools. The first run makes the arm64 build root
# (see arm64-root.sh); later ones take a few minutes.
#
#   bash scripts/test-arm64.sh
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
who=test-arm64
# shellcheck source=scripts/lib.sh
source "$root/scripts/lib.sh"
# shellcheck source=scripts/arm64-root.sh
source "$root/scripts/arm64-root.sh"
golden="$root/tests/golden"

need_packages qemu-user python3
eval_arm64="$(bash "$root/scripts/cross-arm64.sh" | tail -n1)"
tests="$(dirname "$eval_arm64")/tests"
make_work_dir plotnik-test-arm64

# --- The engine tests, each under qemu ---------------------------------------
# ctest adds qemu-aarch64 to each command (the build's emulator). The corpus
# is run below, with its table shown.
echo "$who: the engine tests under qemu-aarch64"
# shellcheck disable=SC2119 # no packages: cross-arm64.sh installed them, the root is only entered
enter_arm64_root
in_arm64_root ctest --test-dir /plotnik/build-static --output-on-failure -j2 -E '^EngineLines\.' ||
    fail "engine tests under qemu-aarch64"

# --- The corpus against the x86-64 golden output -------------------------------
echo "$who: plotnik_engine_lines under qemu-aarch64 over the corpus"
qemu-aarch64 "$tests/plotnik_engine_lines" <"$golden/engine-corpus.tsv" >"$work/engine-lines.out" ||
    fail "plotnik_engine_lines under qemu-aarch64"
python3 "$root/scripts/compare-engine-lines.py" \
    "$golden/engine-corpus.tsv" "$golden/engine-x86-64.tsv" "$work/engine-lines.out" ||
    fail "the arm64 engine differs from the x86-64 golden output beyond the tolerances"

# --- A random corpus against the x86-64 build ------------------------------------
# Aimed at the functions computed in software (scripts/family-corpus.py): the
# same bits, the sine, cosine and tangent within the tolerances.
if [ -x "$root/build/tests/plotnik_engine_lines" ]; then
    echo "$who: plotnik_engine_lines under qemu-aarch64 over a random corpus"
    python3 "$root/scripts/family-corpus.py" --lines 100000 >"$work/family.tsv"
    "$root/build/tests/plotnik_engine_lines" <"$work/family.tsv" >"$work/family.x86-64"
    qemu-aarch64 "$tests/plotnik_engine_lines" <"$work/family.tsv" >"$work/family.arm64" ||
        fail "plotnik_engine_lines under qemu-aarch64 (random corpus)"
    python3 "$root/scripts/compare-engine-lines.py" "$work/family.tsv" "$work/family.x86-64" "$work/family.arm64" ||
        fail "the arm64 engine differs from the x86-64 build on the random corpus beyond the tolerances"
fi

# --- plotnik-eval on both architectures ----------------------------------------
# The x86-64 tool of the developer build, brought up to date; a build of its
# own when there is none.
if [ -f "$root/build/build.ninja" ]; then
    cmake --build "$root/build" --target plotnik-eval >/dev/null
    eval_x86="$root/build/app/plotnik-eval"
else
    need_packages g++ cmake ninja-build libboost-math-dev libmpfr-dev
    cmake -S "$root" -B "$root/build-eval-x86-64" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DPLOTNIK_WINDOWS=OFF -DPLOTNIK_TESTS=OFF >/dev/null
    cmake --build "$root/build-eval-x86-64" --target plotnik-eval >/dev/null
    eval_x86="$root/build-eval-x86-64/app/plotnik-eval"
fi
# One process per angle unit over the corpus' texts without x, in corpus
# order on both sides (the random generator goes on from line to line).
units=(deg rad grad cyc)
lines=0
differ=0
for u in 0 1 2 3; do
    awk -F'\t' -v u="$u" '$1 == u && $2 == "" { print $3 }' "$golden/engine-corpus.tsv" >"$work/texts-$u"
    # Status 1 says some line raised an error, as the corpus means some to.
    status_x86=0
    "$eval_x86" -a "${units[u]}" <"$work/texts-$u" >"$work/x86-64-$u" 2>"$work/x86-64-$u.err" || status_x86=$?
    status_arm64=0
    qemu-aarch64 "$eval_arm64" -a "${units[u]}" <"$work/texts-$u" >"$work/arm64-$u" 2>"$work/arm64-$u.err" ||
        status_arm64=$?
    ((status_x86 <= 1)) || fail "the x86-64 plotnik-eval ended with $status_x86 (unit ${units[u]})"
    [ "$status_arm64" = "$status_x86" ] ||
        fail "plotnik-eval ended with $status_arm64 on arm64, $status_x86 on x86-64 (unit ${units[u]})"
    n="$(wc -l <"$work/texts-$u")"
    [ "$(wc -l <"$work/x86-64-$u")" = "$n" ] || fail "the x86-64 plotnik-eval did not answer each line (unit ${units[u]})"
    [ "$(wc -l <"$work/arm64-$u")" = "$n" ] || fail "the arm64 plotnik-eval did not answer each line (unit ${units[u]})"
    d="$(paste -d '\n' "$work/x86-64-$u" "$work/arm64-$u" | paste - - | awk -F'\t' '$1 != $2' | tee -a "$work/eval-differences" | wc -l)"
    # The range errors it tells on standard error count as lines too.
    d_err="$(diff "$work/x86-64-$u.err" "$work/arm64-$u.err" | grep -c '^>' || true)"
    lines=$((lines + n))
    differ=$((differ + d + d_err))
done
echo "$who: plotnik-eval, arm64 against x86-64: $differ of $lines printed lines differ"
if [ -s "$work/eval-differences" ]; then
    echo "$who: x86-64 <TAB> arm64:"
    head -n 20 "$work/eval-differences"
fi
# At most one line in 10,000.
((differ * 10000 <= lines)) || fail "plotnik-eval prints differently on arm64 on $differ of $lines lines"

# --- The package -----------------------------------------------------------------
bash "$root/scripts/package-check-arm64.sh"
echo "$who: passed"
