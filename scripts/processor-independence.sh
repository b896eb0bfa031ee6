#!/usr/bin/env bash
# The engine's results are a function of the text alone, whatever the
# processor: the x87 build (build/, made by scripts/build.sh) run natively
# and under qemu-x86_64, whose x87 is emulated in software, must give the
# same bits on
#   - the committed corpus (tests/golden/engine-corpus.tsv),
#   - a random corpus aimed at powers, roots, logarithms, the hyperbolic,
#     arc and trigonometric functions over their whole ranges
#     (scripts/family-corpus.py),
#   - the extended-precision elementary functions on random arguments
#     (plotnik_elementary_lines, sine, cosine and tangent included);
# and no x87 transcendental instruction may be within reach of plotnik-eval
# or of the C math library's functions it calls
# (scripts/x87-transcendentals.py). A processor model whose instructions
# round differently from the emulator's would show as a difference here.
#
#   bash scripts/processor-independence.sh [LINES]
#
# LINES: the random corpus' size (380,000 by default).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
who=processor-independence
# shellcheck source=scripts/lib.sh
source "$root/scripts/lib.sh"
cd "$root"

[ "$(uname -m)" = x86_64 ] || {
    echo "$who: only on x86-64 (the x87 build)"
    exit 0
}
need_packages qemu-user binutils python3
lines_tool=build/tests/plotnik_engine_lines
elementary_tool=build/tests/plotnik_elementary_lines
for tool in "$lines_tool" "$elementary_tool" build/app/plotnik-eval; do
    [ -x "$tool" ] || fail "$tool is not built (bash scripts/build.sh)"
done
make_work_dir "$who"

# native_and_emulated NAME INPUT COMMAND...: the command's output for INPUT
# natively and under qemu-x86_64, held to be the same.
native_and_emulated() {
    local name="$1" input="$2"
    shift 2
    "$@" <"$input" >"$work/$name.native"
    qemu-x86_64 "$@" <"$input" >"$work/$name.emulated"
    if ! cmp -s "$work/$name.native" "$work/$name.emulated"; then
        diff "$work/$name.native" "$work/$name.emulated" | head -n 20 >&2
        fail "$name: the results differ between this processor and the emulated x87"
    fi
    echo "$who: $name: $(wc -l <"$work/$name.native") lines, the same bits natively and emulated"
}

python3 scripts/family-corpus.py --lines "${1:-380000}" >"$work/family.tsv"
native_and_emulated corpus tests/golden/engine-corpus.tsv "$lines_tool"
native_and_emulated family "$work/family.tsv" "$lines_tool"
native_and_emulated elementary /dev/null "$elementary_tool" 100000 --with-trig

# The committed corpus' golden output is this build's.
cmp -s "$work/corpus.native" tests/golden/engine-x86-64.tsv ||
    fail "the committed corpus no longer gives tests/golden/engine-x86-64.tsv"

for program in build/app/plotnik-eval build/app/plotnik; do
    [ -x "$program" ] || continue
    python3 scripts/x87-transcendentals.py "$program" ||
        fail "an x87 transcendental instruction is within reach of $program"
done
echo "$who: passed"
