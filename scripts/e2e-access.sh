#!/usr/bin/env bash
# End-to-end test of the plot's reach: the real plotnik under a private Xvfb
# on a screen scaled by 2 (QT_SCALE_FACTOR=2), inside a D-Bus session of its
# own with the AT-SPI bus. The plot's lines must be one device pixel wide,
# and an assistive tool (tests/e2e/atspi_point.py, over the AT-SPI bus) must
# read the plot's point after a click and hear of each keyboard step.
#
#   bash scripts/e2e-access.sh
#
# Needs the build (scripts/build.sh) and fails without it, as on every
# other problem, with a message. It kills only what it started and ends by
# itself within E2E_TIMEOUT seconds; E2E_KEEP=1 keeps its screenshots and logs.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
who=e2e-access
# shellcheck source=scripts/lib.sh
source "$root/scripts/lib.sh"
bin="${PLOTNIK_BIN:-$root/build/app/plotnik}"
reader="$root/tests/e2e/atspi_point.py"
timeout_s="${E2E_TIMEOUT:-120}"

[ -x "$bin" ] || fail "$bin is missing or not executable; build it: bash scripts/build.sh"

if [ "${1:-}" != "--inner" ]; then
    need_tools Xvfb xdotool xwininfo import identify stream od dbus-run-session
    { [ -x /usr/libexec/at-spi-bus-launcher ] && /usr/bin/python3 -c 'from gi.repository import Gio' 2>/dev/null; } ||
        fail "at-spi2-core or python3-gi is missing; run scripts/install-deps.sh"
    # The session bus, and the accessibility bus it starts on demand, end
    # with the inner shell; the timeout ends the whole process group.
    run_bounded "$timeout_s" dbus-run-session --
fi

keep_work="${E2E_KEEP:-0}"
keep_work_on_failure=1
make_work_dir plotnik-e2e-access
# A screen big enough for the window at twice its size.
start_xvfb "$work" 1600x1200x24
export QT_SCALE_FACTOR=2
# Qt serves the accessibility bus without waiting for a screen reader to ask.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

mkdir "$work/cwd"
start_program "$work/cwd" "$work/plotnik.log" "$bin"
wait_for_window Plotnik

# Everything below is in device pixels: twice the window's own.
expect_size 678x1016 "at scale 2 (339 x 508)"
focus_window "$wid"
sleep 0.3

# «x*x» over the start view (±10).
xdotool mousemove --window "$wid" 300 26 click 1
sleep 0.2
xdotool type --delay 20 'x*x'
xdotool key Return

# The plot lies at (4, 105) in the window, 331 pixels square: (8, 210) and
# 662 device pixels here. Its vertical axis is logical column 166, device
# column 340 of the window; its horizontal axis logical row 165, device row
# 540. Each must be one device pixel wide: green there, not beside it.
crisp() {
    screenshot plot || return 1
    awk '
        { px[$1, $2] = $3 }
        END {
            bad = 0
            # Away from the foot of the parabola, which crosses both axes.
            for (y = 214; y < 868; y += 6) {
                if (y > 480 && y < 600) continue
                if (px[340, y] != "#008000") { printf "vertical axis missing at %d,%d (%s)\n", 340, y, px[340, y]; bad++ }
                if (px[339, y] == "#008000" || px[341, y] == "#008000") { printf "vertical axis wider than a device pixel at row %d\n", y; bad++ }
            }
            # Left of x = -3.2 the curve is above the view.
            for (x = 12; x < 230; x += 6) {
                if (px[x, 540] != "#008000") { printf "horizontal axis missing at %d,%d (%s)\n", x, 540, px[x, 540]; bad++ }
                if (px[x, 539] == "#008000" || px[x, 541] == "#008000") { printf "horizontal axis wider than a device pixel at column %d\n", x; bad++ }
            }
            # Some curve, in black.
            n = 0
            for (k in px) if (px[k] == "#000000") n++
            if (n < 600) { printf "only %d black pixels: no curve\n", n; bad++ }
            exit bad > 0
        }' "$work/plot.txt" >"$work/plot.problems"
}
ok=0
for _ in $(seq 15); do
    if crisp; then ok=1; break; fi
    sleep 0.3
done
[ "$ok" = 1 ] || { cat "$work/plot.problems" >&2; fail "the plot at scale 2 is not drawn with one-device-pixel lines (picture $work/plot.png)"; }

# A click on the plot's first column; then the keyboard trace, each step
# read back as an assistive tool reads it.
xdotool mousemove --window "$wid" 8 410 click 1
sleep 0.3
/usr/bin/python3 "$reader" \
    "x = -10, f(x) = 100" \
    Right "x = -9.93957703927492, f(x) = 98.7951917196812" \
    End "x = 9.93957703927492, f(x) = 98.7951917196812" \
    Home "x = -10, f(x) = 100" ||
    fail "the plot's point did not reach the AT-SPI bus as it should"

kill -0 "$app_pid" 2>/dev/null || fail "plotnik died (see $work/plotnik.log)"
echo "e2e-access: passed"
