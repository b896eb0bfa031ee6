# What the scripts share; sourced, never run. A script sets `who`, the name
# its messages start with, and then sources this file:
#
#   who=e2e
#   source "$root/scripts/lib.sh"
#
# It gives: fail; cleanup steps that add up (at_exit); a work folder;
# missing Debian packages installed (need_packages, apt_get); a private X
# server (start_xvfb); the program started (start_program), its window found
# (wait_for_window), its end awaited (expect_program_end); screenshots read as
# pixels; a run bounded in time (run_bounded).
# shellcheck shell=bash

who="${who:-$(basename "$0" .sh)}"
work=""
keep_work="${keep_work:-0}"
keep_work_on_failure="${keep_work_on_failure:-0}"
xvfb_pid=""
app_pid=""
app_name=""
app_log=""
wid=""

# --- Failing and cleaning up -------------------------------------------------

# Ends the script with a message; the work folder stays for a look when the
# script asked for that (keep_work_on_failure=1).
fail() {
    echo "$who: FAILED: $*" >&2
    if [ "$keep_work_on_failure" = 1 ] && [ -n "$work" ]; then
        keep_work=1
        echo "$who: logs and screenshots kept in $work" >&2
    fi
    exit 1
}

# at_exit COMMAND [ARG...]: runs at exit, before the steps added earlier, so
# what was started last is stopped first. A failing step does not stop the
# others.
exit_steps=()
at_exit() {
    exit_steps+=("$(printf '%q ' "$@")")
}
run_exit_steps() {
    local i
    for ((i = ${#exit_steps[@]} - 1; i >= 0; i--)); do
        eval "${exit_steps[i]}" || true
    done
}
trap run_exit_steps EXIT
trap 'exit 1' TERM INT

# make_work_dir PREFIX: a fresh folder in $work, removed at exit unless kept.
make_work_dir() {
    work="$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")"
    at_exit remove_work_dir
}
remove_work_dir() {
    # Never across a mount point that is still there.
    [ "$keep_work" = 1 ] || rm -rf --one-file-system "$work"
}

# --- Debian packages and tools -----------------------------------------------

# apt-get without questions; the package lists are fetched at most once, also
# for the scripts this one runs.
apt_get() {
    export DEBIAN_FRONTEND=noninteractive
    if [ "${PLOTNIK_APT_UPDATED:-0}" != 1 ]; then
        apt-get update -q
        export PLOTNIK_APT_UPDATED=1
    fi
    apt-get "$@"
}

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

# need_packages PACKAGE...: installs those not installed yet, nothing more.
need_packages() {
    local p missing=()
    for p; do
        installed "$p" || missing+=("$p")
    done
    ((${#missing[@]})) || return 0
    echo "Installing: ${missing[*]}"
    apt_get install -y -q --no-install-recommends "${missing[@]}"
}

# need_tools COMMAND...: fails unless each is on the PATH.
need_tools() {
    local t
    for t; do
        command -v "$t" >/dev/null || fail "$t is missing; run scripts/install-deps.sh"
    done
}

# --- Processes ----------------------------------------------------------------

# A process's start time (clock ticks since boot), empty when it is gone: with
# its id, it tells the process from a later one given the same id.
start_time() {
    local stat
    stat="$(cat "/proc/$1/stat" 2>/dev/null)" || return 0
    stat="${stat##*) }"
    # shellcheck disable=SC2086 # the fields after the name, split on purpose
    set -- $stat
    echo "${20}"
}

# Notes a process this script started in $PLOTNIK_PIDS, when run_bounded
# gave one, so that it can be ended should this shell be killed outright.
note_pid() {
    if [ -n "${PLOTNIK_PIDS:-}" ]; then
        echo "$1 $(start_time "$1")" >>"$PLOTNIK_PIDS"
    fi
}

# stop_process PID: TERM, then KILL after 2 s; waits for it.
stop_process() {
    local pid="$1"
    [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null || return 0
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 20); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

# run_bounded SECONDS [PREFIX...]: runs this script again as "$0 --inner",
# under PREFIX (e.g. dbus-run-session --) and a time limit, and exits with its
# status. On the limit the inner shell gets TERM and cleans up; should it be
# killed outright, the processes it noted are ended here.
run_bounded() {
    local seconds="$1" pids status=0
    shift
    pids="$(mktemp "${TMPDIR:-/tmp}/plotnik-$who-pids.XXXXXX")"
    at_exit rm -f "$pids"
    PLOTNIK_PIDS="$pids" timeout --kill-after=10 "$seconds" "$@" bash "$0" --inner || status=$?
    if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
        local pid started
        while read -r pid started; do
            if [ -n "$started" ] && [ "$(start_time "$pid")" = "$started" ]; then
                kill -9 "$pid" 2>/dev/null || true
            fi
        done <"$pids"
        fail "did not finish within $seconds s"
    fi
    exit "$status"
}

# --- A private X server and the program on it ---------------------------------

# start_xvfb DIR SCREEN: an X server of its own, SCREEN as WIDTHxHEIGHTxDEPTH,
# its files in DIR: on a display number it finds free and reports itself,
# open only to clients that hold its cookie, stopped at exit. Exports DISPLAY
# and XAUTHORITY for it, and for a Qt program: the X11 platform and a private
# runtime folder.
start_xvfb() {
    local dir="$1" screen="$2"
    # One cookie for any display (family 0xffff, no number): the number is
    # known only once the server runs.
    (
        umask 077
        printf '\377\377\000\000\000\000\000\022MIT-MAGIC-COOKIE-1\000\020' >"$dir/xauthority"
        head -c 16 /dev/urandom >>"$dir/xauthority"
    )
    Xvfb -displayfd 3 -auth "$dir/xauthority" -screen 0 "$screen" -nolisten tcp -noreset \
        3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
    xvfb_pid=$!
    note_pid "$xvfb_pid"
    at_exit stop_xvfb
    for _ in $(seq 100); do
        [ -s "$dir/display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(tail -n 20 "$dir/xvfb.log")"
        sleep 0.1
    done
    [ -s "$dir/display" ] || fail "Xvfb reported no display: $(tail -n 20 "$dir/xvfb.log")"
    DISPLAY=":$(head -n1 "$dir/display")"
    export DISPLAY XAUTHORITY="$dir/xauthority"
    unset WAYLAND_DISPLAY
    export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$dir/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
}
stop_xvfb() {
    stop_process "$xvfb_pid"
}

# start_program DIR LOG COMMAND [ARG...]: runs it in the folder DIR, its
# output in LOG; sets app_pid. Stopped at exit unless it has ended (and been
# awaited) before.
start_program() {
    local dir="$1"
    app_log="$2"
    shift 2
    app_name="$(basename "$1")"
    (cd "$dir" && exec "$@") >"$app_log" 2>&1 &
    app_pid=$!
    note_pid "$app_pid"
    at_exit stop_program
}
stop_program() {
    stop_process "$app_pid"
}

# The program's last words, for a message.
program_log() {
    tail -n 20 "$app_log" 2>/dev/null || true
}

# wait_for_window TITLE: waits up to 10 s for a visible window titled exactly
# TITLE; sets wid. Fails at once should the program end meanwhile.
wait_for_window() {
    wid=""
    for _ in $(seq 100); do
        wid="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true)"
        [ -n "$wid" ] && return 0
        kill -0 "$app_pid" 2>/dev/null || fail "$app_name exited at start (log $app_log): $(program_log)"
        sleep 0.1
    done
    fail "the window \"$1\" did not appear (log $app_log): $(program_log)"
}

# focus_window WINDOW: gives it the keyboard focus (there is no window
# manager to do it).
focus_window() {
    timeout 5 xdotool windowfocus --sync "$1" || fail "the window did not take the keyboard focus"
}

# expect_program_end WHAT: waits up to 10 s for the program to end after
# WHAT; fails unless it did, with status 0.
expect_program_end() {
    for _ in $(seq 100); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$app_pid" 2>/dev/null; then
        fail "$app_name did not end after $1"
    fi
    local status=0
    wait "$app_pid" || status=$?
    app_pid=""
    [ "$status" -eq 0 ] || fail "$app_name ended with status $status after $1: $(program_log)"
}

# --- Reading the window back ---------------------------------------------------

# window_size WINDOW: its client size as WIDTHxHEIGHT.
window_size() {
    xwininfo -id "$1" | awk '/^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print w "x" h}'
}

# expect_size SIZE WHAT: waits up to 5 s for the window $wid to have the
# client size SIZE; fails naming WHAT otherwise.
expect_size() {
    local got=""
    for _ in $(seq 50); do
        got="$(window_size "$wid")"
        [ "$got" = "$1" ] && return 0
        sleep 0.1
    done
    fail "$2: window client is $got, expected $1"
}

# screenshot NAME: the window $wid's picture in $work/NAME.png, and as text
# in $work/NAME.txt, one "x y #RRGGBB" line per pixel. Status 1 when it
# could not be taken or read.
screenshot() {
    local png="$work/$1.png" txt="$work/$1.txt" width
    import -window "$wid" "$png" || return 1
    width="$(identify -format '%w' "$png")" || return 1
    stream -map rgb -storage-type char "$png" - | od -An -v -tu1 -w3 |
        awk -v W="$width" 'NF == 3 { printf "%d %d #%02X%02X%02X\n", (NR - 1) % W, int((NR - 1) / W), $1, $2, $3 }' \
            >"$txt" || return 1
    [ -s "$txt" ]
}

# --- Debian roots ---------------------------------------------------------------

# copy_sources DIR: the project's sources (this clone's files, without .git,
# the build folders and the fuzzer's work) copied into DIR, made afresh. The
# times are kept, so a build over a copy rebuilds only what changed.
copy_sources() {
    local from
    from="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
    rm -rf --one-file-system "$1"
    mkdir -p "$1"
    tar -C "$from" --exclude=./.git --exclude='./build*' --exclude=./fuzz/corpus-work --exclude='*.swp' -cf - . |
        tar -C "$1" -xf -
}

# make_debian_root DIR LOG: a minimal Debian 12 (debootstrap, the host's
# architecture) in DIR, from the host's mirror; made beside it and moved in
# place only when complete, so a broken run leaves nothing half made.
make_debian_root() {
    local dir="$1" log="$2" mirror
    need_packages debootstrap
    mirror="$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n1)"
    rm -rf --one-file-system "$dir.new"
    mkdir -p "$(dirname "$dir")"
    debootstrap --variant=minbase bookworm "$dir.new" "${mirror:-http://deb.debian.org/debian}" >"$log" 2>&1 ||
        { tail -n 20 "$log" >&2; fail "debootstrap"; }
    mv "$dir.new" "$dir"
}

# use_host_apt_sources DIR: the root at DIR fetches from where the host does.
use_host_apt_sources() {
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        rm -f "$1/etc/apt/sources.list"
        cp /etc/apt/sources.list.d/debian.sources "$1/etc/apt/sources.list.d/"
    fi
    cp /etc/resolv.conf "$1/etc/resolv.conf"
}
