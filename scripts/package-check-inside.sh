#!/usr/bin/env bash
# The part of scripts/package-check.sh that runs as root inside a fresh
# minimal Debian 12: package-check-inside.sh PACKAGE.deb
set -euo pipefail
deb="$1"
export DEBIAN_FRONTEND=noninteractive
xvfb_pid=""
app_pid=""

fail() {
    echo "package-check (fresh root): FAILED: $*" >&2
    exit 1
}
cleanup() {
    for pid in $app_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
}
trap cleanup EXIT

# Every path but the volatile ones (caches, logs, the package database).
snapshot() {
    find / -xdev \( -path /proc -o -path /sys -o -path /dev -o -path /run -o -path /tmp \
        -o -path /var/cache -o -path /var/log -o -path /var/lib/dpkg -o -path /var/lib/apt \) -prune \
        -o -print | LC_ALL=C sort
}

apt-get update -qq

# 1. The package with what it declares and nothing it only recommends.
apt-get install -y -q --no-install-recommends "$deb"
dpkg-query -W -f='${Status}' plotnik | grep -q "install ok installed" || fail "plotnik is not installed"
[ "$(plotnik-eval 2+2)" = 4 ] || fail "plotnik-eval 2+2 does not print 4"
# Every library of both programs and of the X11 platform plugin is there.
for f in /usr/bin/plotnik /usr/bin/plotnik-eval /usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqxcb.so; do
    [ -e "$f" ] || fail "$f is missing"
    if ldd "$f" | grep 'not found'; then fail "$f misses libraries"; fi
done
# The font the window asks for first.
fc-match 'Liberation Sans' | grep -q '^LiberationSans' || fail "Liberation Sans is not installed"

# 2. The tools of this check, then the state to compare with: the package
#    removed, its dependencies and the tools kept.
apt-get install -y -q --no-install-recommends man-db xvfb x11-utils xdotool
mkdir -p /root/run
apt-get remove -y -q plotnik
snapshot >/tmp/before.txt
apt-get install -y -q --no-install-recommends "$deb"

# 3. The programs as a user meets them.
[ "$(plotnik-eval 2+2)" = 4 ] || fail "plotnik-eval 2+2 does not print 4"
MANPAGER=cat man plotnik-eval 2>&1 | grep -q 'plotnik-eval - evaluate Plotnik expressions' ||
    fail "man plotnik-eval does not open"
MANPAGER=cat man plotnik 2>&1 | grep -q 'plotnik - graphing calculator' || fail "man plotnik does not open"
MANPAGER=cat man -L pl plotnik-eval 2>&1 | grep -q 'liczy wyrażenia Plotnika' ||
    fail "the Polish man plotnik-eval does not open"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>/tmp/display >/tmp/xvfb.log 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s /tmp/display ] && break
    sleep 0.1
done
[ -s /tmp/display ] || fail "Xvfb did not start: $(cat /tmp/xvfb.log)"
export DISPLAY=":$(head -n1 /tmp/display)" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=/tmp/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

(cd /root/run && exec plotnik) >/tmp/plotnik.log 2>&1 &
app_pid=$!
wid=""
for _ in $(seq 100); do
    wid="$(xdotool search --onlyvisible --name '^Plotnik$' 2>/dev/null | head -n1 || true)"
    [ -n "$wid" ] && break
    kill -0 "$app_pid" 2>/dev/null || fail "plotnik exited at start: $(cat /tmp/plotnik.log)"
    sleep 0.1
done
[ -n "$wid" ] || fail "the window \"Plotnik\" did not appear: $(cat /tmp/plotnik.log)"
echo "package-check (fresh root): the window of plotnik is open"
# The menu entry names the window class the window has.
class="$(xprop -id "$wid" WM_CLASS | sed -n 's/.*= "[^"]*", "\([^"]*\)"$/\1/p')"
grep -qx "StartupWMClass=$class" /usr/share/applications/io.github.plotnik.plotnik.desktop ||
    fail "the window's class \"$class\" is not the desktop entry's StartupWMClass"

# A function typed and computed enters the history, saved at close.
timeout 5 xdotool windowfocus --sync "$wid" || fail "the window did not take the keyboard focus"
xdotool mousemove --window "$wid" 150 13 click 1
sleep 0.2
xdotool type --delay 20 '2*sin(x)'
xdotool key Return
sleep 0.5
kill -TERM "$app_pid"
for _ in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && fail "plotnik did not end on SIGTERM"
app_status=0
wait "$app_pid" || app_status=$?
app_pid=""
[ "$app_status" -eq 0 ] || fail "plotnik ended with status $app_status: $(cat /tmp/plotnik.log)"
printf '2*sin(x)\r\n' | cmp -s - /root/run/funkcje.txt ||
    fail "funkcje.txt does not hold the function typed: $(od -c /root/run/funkcje.txt 2>&1 | head -n3)"

# 4. Removal leaves the user's history and nothing else.
apt-get remove -y -q plotnik
if dpkg-query -W -f='${db:Status-Abbrev}' plotnik 2>/dev/null | grep -q '^rc'; then
    fail "plotnik left configuration files behind"
fi
snapshot >/tmp/after.txt
added="$(LC_ALL=C comm -13 /tmp/before.txt /tmp/after.txt)"
removed="$(LC_ALL=C comm -23 /tmp/before.txt /tmp/after.txt)"
[ "$added" = /root/run/funkcje.txt ] || fail "after the removal, new paths other than the history: $added"
[ -z "$removed" ] || fail "the removal took away paths that were there before: $removed"
echo "package-check (fresh root): passed"
