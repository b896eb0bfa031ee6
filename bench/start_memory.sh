#!/usr/bin/env bash
# plotnik's resident memory at start against a bare Qt Widgets window of the
# same client size, side by side on one private X server: each is started
# RUNS times, measured once its window shows and has settled, and the
# smallest resident set (VmRSS) and proportional set (Pss) of each are
# compared. Exits 1 when plotnik's resident set is over LIMIT times the bare
# window's.
#
#   bash bench/start_memory.sh [BUILD_DIR] [RUNS] [LIMIT]
#
# Needs a tree configured with -DPLOTNIK_BENCH=ON and built, Xvfb and xdotool.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
who=start_memory
# shellcheck source=scripts/lib.sh
source "$root/scripts/lib.sh"
build="$(cd "${1:-$root/build}" && pwd)"
runs="${2:-5}"
limit="${3:-1.10}"
plotnik="$build/app/plotnik"
bare="$build/bench/plotnik_bare_window"
for b in "$plotnik" "$bare"; do
    [ -x "$b" ] || fail "$b is missing; build with -DPLOTNIK_BENCH=ON"
done
need_tools Xvfb xdotool xwininfo

make_work_dir plotnik-memory
start_xvfb "$work" 1024x768x24
mkdir "$work/home"
export HOME="$work/home"

# KIND (rss or pss) of the running program, in KiB.
memory_of() {
    case "$1" in
    rss) awk '/^VmRSS:/ { print $2 }' "/proc/$app_pid/status" ;;
    pss) awk '/^Pss:/ { print $2 }' "/proc/$app_pid/smaps_rollup" ;;
    esac
}

# Starts TITLE's program (the rest of the arguments), waits for its window
# and for its memory to stop growing, prints "rss pss", stops it.
measure() {
    local title="$1" last="" now
    shift
    start_program "$work" "$work/app.log" "$@"
    wait_for_window "$title"
    for _ in $(seq 50); do
        sleep 0.2
        now="$(memory_of rss)"
        [ "$now" = "$last" ] && break
        last="$now"
    done
    echo "$(memory_of rss) $(memory_of pss)"
    stop_process "$app_pid"
    wait "$app_pid" 2>/dev/null || true
}

# The client size of plotnik's window, for the bare one.
start_program "$work" "$work/app.log" "$plotnik"
wait_for_window Plotnik
size="$(xwininfo -id "$wid" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')"
stop_process "$app_pid"
wait "$app_pid" 2>/dev/null || true

best() { sort -n | head -n1; }
ours=()
theirs=()
for ((k = 0; k < runs; k++)); do
    ours+=("$(measure Plotnik "$plotnik")")
    # shellcheck disable=SC2086 # width and height, split on purpose
    theirs+=("$(measure bare "$bare" $size)")
done
o_rss="$(printf '%s\n' "${ours[@]}" | awk '{ print $1 }' | best)"
o_pss="$(printf '%s\n' "${ours[@]}" | awk '{ print $2 }' | best)"
b_rss="$(printf '%s\n' "${theirs[@]}" | awk '{ print $1 }' | best)"
b_pss="$(printf '%s\n' "${theirs[@]}" | awk '{ print $2 }' | best)"
printf 'window %s\n%-8s %10s %10s\n' "$size" "" "RSS KiB" "PSS KiB"
printf '%-8s %10s %10s\n' plotnik "$o_rss" "$o_pss" bare "$b_rss" "$b_pss"
awk -v o="$o_rss" -v b="$b_rss" -v op="$o_pss" -v bp="$b_pss" -v l="$limit" 'BEGIN {
    r = o / b
    printf "ratio    %10.3f %10.3f (limit %s on RSS)\n", r, op / bp, l
    exit !(r <= l)
}'
