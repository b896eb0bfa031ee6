#!/usr/bin/env bash
# plotnik-eval against its muParser twin at the command line, on every text of
# the engine benchmark: both read the same substituted texts (a plot 331
# columns wide over -10..10, repeated) from a file and write their values to a
# file, number texts and all. Prints a table of CPU time (user + sys, the best
# of RUNS runs) per line and the ratio; exits 1 when a ratio is below 30.
# plotnik-eval reads the plot REPEAT times, the twin REPEAT/10 times, so that
# both run long enough to be timed.
#
#   bash bench/cli_compare.sh [BUILD_DIR] [REPEAT] [RUNS]
#
# Needs a tree configured with -DPLOTNIK_BENCH=ON and built.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
repeat="${2:-1000}"
runs="${3:-5}"
target=30

ours="$build/app/plotnik-eval"
twin="$build/bench/plotnik_muparser_eval"
texts="$build/bench/plotnik_cli_texts"
for b in "$ours" "$twin" "$texts"; do
    [ -x "$b" ] || { echo "cli_compare: $b is missing; build with -DPLOTNIK_BENCH=ON" >&2; exit 2; }
done

work="$(mktemp -d "${TMPDIR:-/tmp}/plotnik-cli.XXXXXX")"
trap 'rm -rf "$work"' EXIT
twin_repeat=$(((repeat + 9) / 10))
names="$("$texts" "$work" "$repeat" "$twin_repeat")"
lines=$((331 * repeat))
twin_lines=$((331 * twin_repeat))

# The best CPU time in seconds of RUNS runs of: input output command...
best_cpu() {
    local input="$1" output="$2" best="" t
    shift 2
    for ((k = 0; k < runs; k++)); do
        t="$( { TIMEFORMAT='%3U %3S'; time "$@" <"$input" >"$output" 2>/dev/null; } 2>&1 )" || true
        t="$(awk '{ printf "%.3f", $1 + $2 }' <<<"$t")"
        if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best="$t"; fi
    done
    echo "$best"
}

status=0
printf '%-11s %9s %14s %14s %8s\n' text "our lines" "ours ns/line" "twin ns/line" ratio
for name in $names; do
    o="$(best_cpu "$work/$name.ours" "$work/$name.out-ours" "$ours" -a rad)"
    m="$(best_cpu "$work/$name.muparser" "$work/$name.out-twin" "$twin")"
    for check in "ours $lines" "twin $twin_lines"; do
        # shellcheck disable=SC2086 # the program and its line count, split on purpose
        set -- $check
        got="$(wc -l <"$work/$name.out-$1")"
        [ "$got" -eq "$2" ] || { echo "cli_compare: $name: $1 wrote $got lines, not $2" >&2; exit 2; }
        ! grep -q '^error' "$work/$name.out-$1" || { echo "cli_compare: $name: $1 wrote an error" >&2; exit 2; }
    done
    read -r on mn ratio verdict < <(awk -v o="$o" -v m="$m" -v n="$lines" -v tn="$twin_lines" -v t="$target" 'BEGIN {
        if (o <= 0) o = 0.001
        on = o * 1e9 / n; mn = m * 1e9 / tn; r = mn / on
        printf "%.0f %.0f %.1f %s\n", on, mn, r, (r >= t ? "ok" : "BELOW")
    }')
    printf '%-11s %9d %14s %14s %7sx %s\n' "$name" "$lines" "$on" "$mn" "$ratio" "$verdict"
    [ "$verdict" = ok ] || status=1
done
exit "$status"
