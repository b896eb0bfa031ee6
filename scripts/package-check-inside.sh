#!/usr/bin/env bash
# The part of scripts/package-check.sh that runs as root inside a fresh
# minimal Debian 12: package-check-inside.sh PACKAGE.deb
set -euo pipefail
who="package-check (fresh root)"
# shellcheck source=scripts/lib.sh
source "$(dirname "$0")/lib.sh"
deb="$1"
export DEBIAN_FRONTEND=noninteractive

# Every path but the volatile ones (caches, logs, the package database).
snapshot() {
    find / -xdev \( -path /proc -o -path /sys -o -path /dev -o -path /run -o -path /tmp \
        -o -path /var/cache -o -path /var/log -o -path /var/lib/dpkg -o -path /var/lib/apt \) -prune \
        -o -print | LC_ALL=C sort
}

# 1. The package with what it declares and nothing it only recommends.
apt_get install -y -q --no-install-recommends "$deb"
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
need_packages man-db xvfb x11-utils xdotool
mkdir -p /root/run
apt-get remove -y -q plotnik
snapshot >/tmp/before.txt
apt-get install -y -q --no-install-recommends "$deb"

# 3. The programs as a user meets them.
[ "$(plotnik-eval 2+2)" = 4 ] || fail "plotnik-eval 2+2 does not print 4"
MANPAGER='cat' man plotnik-eval 2>&1 | grep -q 'plotnik-eval - evaluate Plotnik expressions' ||
    fail "man plotnik-eval does not open"
MANPAGER='cat' man plotnik 2>&1 | grep -q 'plotnik - graphing calculator' || fail "man plotnik does not open"
MANPAGER='cat' man -L pl plotnik-eval 2>&1 | grep -q 'liczy wyrażenia Plotnika' ||
    fail "the Polish man plotnik-eval does not open"

start_xvfb /tmp 1024x768x24
start_program /root/run /tmp/plotnik.log plotnik
wait_for_window Plotnik
echo "package-check (fresh root): the window of plotnik is open"
# The menu entry names the window class the window has.
class="$(xprop -id "$wid" WM_CLASS | sed -n 's/.*= "[^"]*", "\([^"]*\)"$/\1/p')"
grep -qx "StartupWMClass=$class" /usr/share/applications/io.github.plotnik.plotnik.desktop ||
    fail "the window's class \"$class\" is not the desktop entry's StartupWMClass"

# A function typed and computed enters the history, saved at close.
focus_window "$wid"
xdotool mousemove --window "$wid" 150 13 click 1
sleep 0.2
xdotool type --delay 20 '2*sin(x)'
xdotool key Return
sleep 0.5
kill -TERM "$app_pid"
expect_program_end SIGTERM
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
