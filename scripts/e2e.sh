#!/usr/bin/env bash
# End-to-end test: the real plotnik program under a private Xvfb, driven by
# real key presses and mouse clicks (xdotool) and read back as screenshots.
#
#   bash scripts/e2e.sh              run the test
#   PLOTNIK_E2E_SHOT=out.png bash scripts/e2e.sh
#                                    also keep the window's picture after F2
#                                    and F11 (the README's screenshot)
#   E2E_KEEP=1 bash scripts/e2e.sh   keep the screenshots and logs
#
# Needs the build (scripts/build.sh): plotnik, plotnik-eval and the helper
# tests/plotnik_close_window; fails when one is missing, as on every other
# problem, with a message. It starts and stops its own X server, kills only
# what it started and ends by itself within E2E_TIMEOUT seconds.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
who=e2e
# shellcheck source=scripts/lib.sh
source "$root/scripts/lib.sh"
bin="${PLOTNIK_BIN:-$root/build/app/plotnik}"
build_dir="$(dirname "$(dirname "$bin")")"
eval_bin="$build_dir/app/plotnik-eval"
closer="$build_dir/tests/plotnik_close_window"
timeout_s="${E2E_TIMEOUT:-120}"

# Without any of them a check below could not be made.
for program in "$bin" "$eval_bin" "$closer"; do
    [ -x "$program" ] || fail "$program is missing or not executable; build it: bash scripts/build.sh"
done

if [ "${1:-}" != "--inner" ]; then
    run_bounded "$timeout_s"
fi

need_tools Xvfb xdotool xwininfo import identify stream od compare convert rsvg-convert xclip
keep_work="${E2E_KEEP:-0}"
keep_work_on_failure=1
make_work_dir plotnik-e2e
start_xvfb "$work" 1024x768x24

# The program runs in a fresh directory, so "funkcje.txt" starts absent.
mkdir "$work/cwd"
start_program "$work/cwd" "$work/plotnik.log" "$bin"
wait_for_window Plotnik
echo "e2e: window $wid on $DISPLAY"

# The window's picture, or a failure.
shoot() {
    screenshot "$1" || fail "no readable screenshot $1 of the window"
}

# Checks of the plot (Wykres, 331 x 331 at client 4,105). The curve of
# A*sin(x) with x in the given unit is black; the axes are green (#008000).
# Arguments: picture, half-width of the x and y ranges, amplitude, degrees 0/1.
check_plot_once() {
    awk -v half="$2" -v amp="$3" -v deg="$4" -v what="$1" '
        function trunc(v) { return v < 0 ? -int(-v) : int(v) }
        function curve_row(c,   x, y) {
            x = -half + c * (2 * half) / W
            if (deg) x = x * PI / 180
            y = amp * sin(x)
            return trunc(H - 0.5 - (y + half) * H / (2 * half))
        }
        BEGIN { PI = atan2(0, -1); W = 331; H = 331; ox = 4; oy = 105; bad = 0 }
        { px[$1 - ox, $2 - oy] = $3 }
        END {
            axc = trunc(W * half / (2 * half) + 0.5); axr = trunc(H - 0.5 - H * half / (2 * half))
            # The vertical axis, away from the curve band.
            for (r = 0; r < H; r += 20) {
                if (r > axr - 25 && r < axr + 25) continue
                if (px[axc, r] != "#008000") { printf "%s: vertical axis missing at column %d row %d (%s)\n", what, axc, r, px[axc, r]; bad++ }
            }
            # The curve: a black pixel near its row in every sampled column.
            for (c = 0; c < W; c += 10) {
                if (c > axc - 3 && c < axc + 3) continue
                row = curve_row(c); found = 0
                for (d = -2; d <= 2; d++) if (px[c, row + d] == "#000000") found = 1
                if (!found) { printf "%s: no curve near column %d row %d\n", what, c, row; bad++ }
            }
            # The horizontal axis where the curve is not.
            for (c = 0; c < W; c += 10) {
                if (c > axc - 3 && c < axc + 3) continue
                near = 0
                for (d = -1; d <= 1; d++) { rr = curve_row(c + d); if (rr > axr - 3 && rr < axr + 3) near = 1 }
                if (near) continue
                if (px[c, axr] != "#008000") { printf "%s: horizontal axis missing at column %d row %d (%s)\n", what, c, axr, px[c, axr]; bad++ }
            }
            # Nothing black far from the curve: the rows 20 above and below it.
            for (c = 0; c < W; c += 10) {
                for (s = -1; s <= 1; s += 2) {
                    r = curve_row(c) + s * 20
                    if (r >= 0 && r < H && px[c, r] == "#000000") { printf "%s: stray black pixel at column %d row %d\n", what, c, r; bad++ }
                }
            }
            exit bad > 0
        }' "$work/$1.txt" >"$work/$1.problems"
}

# The picture is read again until it is right or about 5 s have passed, so a
# slow machine gets time to draw.
check_plot() {
    local name="$1"
    shift
    for _ in $(seq 15); do
        shoot "$name"
        check_plot_once "$name" "$@" && return 0
        sleep 0.3
    done
    cat "$work/$name.problems" >&2
    fail "the plot of $name is wrong (picture $work/$name.png)"
}

expect_size 339x508 "start"
# No window manager here: give the window the keyboard focus ourselves.
focus_window "$wid"
sleep 0.3

# Function «2*sin(x)», x = 30, Enter.
xdotool mousemove --window "$wid" 150 13 click 1
sleep 0.2
xdotool type --delay 20 '2*sin(x)'
xdotool mousemove --window "$wid" 150 37 click 1
sleep 0.2
xdotool key ctrl+a
xdotool type --delay 20 '30'
xdotool key Return
check_plot computed 10 2 1
# The compute saved the history at once: a crash from here on loses nothing.
printf '2*sin(x)\r\n' >"$work/expected.txt"
cmp -s "$work/expected.txt" "$work/cwd/funkcje.txt" ||
    fail "funkcje.txt after the compute holds $(od -c "$work/cwd/funkcje.txt" 2>&1 | head -n3 | tr -s ' ')"

# F2: radians; F11: the bounds double to ±20 and the curve is drawn again.
xdotool key F2
sleep 0.3
xdotool key F11
check_plot zoomed 20 2 0
if [ -n "${PLOTNIK_E2E_SHOT:-}" ]; then
    cp "$work/zoomed.png" "$PLOTNIK_E2E_SHOT"
fi

# Alt+Enter: compact mode (142 outer, a 104-pixel client that holds the
# button row and its margin), then back (square plot).
xdotool key alt+Return
expect_size 339x104 "compact mode"
# F5 to F9 aim at hidden boxes now: ignored, with no error box.
xdotool key F5 F9
sleep 0.5
boxes="$(xdotool search --onlyvisible --name '^Plotnik$' 2>/dev/null | wc -l)"
[ "$boxes" -eq 1 ] || fail "F5/F9 in compact mode opened a window ($boxes windows named Plotnik)"
xdotool key alt+Return
expect_size 339x508 "after the return from compact mode"
check_plot returned 20 2 0

# Saving and copying the plot (radians, bounds ±20, 2*sin(x) on it).
# Ctrl+S opens the dialog "Zapisz wykres"; the name typed there decides the
# format, and a name without an extension gives a PNG.
save_dialog() { xdotool search --onlyvisible --name '^Zapisz wykres$' 2>/dev/null | head -n1 || true; }
wait_save_dialog() {
    local did=""
    for _ in $(seq 50); do
        did="$(save_dialog)"
        [ -n "$did" ] && break
        sleep 0.1
    done
    [ -n "$did" ] || fail "$1 opened no dialog \"Zapisz wykres\""
    timeout 5 xdotool windowfocus --sync "$did" || true
    sleep 0.5
}
# Types $1 as the file name into the open dialog and accepts it.
save_as() {
    xdotool key ctrl+a
    xdotool type --delay 20 "$1"
    xdotool key Return
    for _ in $(seq 50); do
        [ -z "$(save_dialog)" ] && break
        sleep 0.1
    done
    [ -z "$(save_dialog)" ] || fail "the save dialog is still open after Enter on \"$1\""
    focus_window "$wid"
    sleep 0.3
}
xdotool key ctrl+s
wait_save_dialog "Ctrl+S"
save_as "e2e-wykres"
saved="$work/cwd/e2e-wykres.png"
[ -s "$saved" ] || fail "Ctrl+S and the name e2e-wykres wrote no e2e-wykres.png"
[ "$(identify -format '%m %wx%h' "$saved")" = "PNG 331x331" ] ||
    fail "the saved picture is $(identify -format '%m %wx%h' "$saved" 2>&1)"
shoot saved_screen
convert "$work/saved_screen.png" -crop 331x331+4+105 +repage "$work/plot_on_screen.png"
differ="$(compare -metric AE "$work/plot_on_screen.png" "$saved" null: 2>&1 || true)"
[ "$differ" = "0" ] || fail "the saved PNG differs from the plot on the screen in $differ pixels"

# The same plot as SVG, from the plot's menu (right button, first entry),
# and as the value table; Esc on the menu closes it and leaves the plot.
xdotool mousemove --window "$wid" 170 200 click 3
sleep 0.5
xdotool key Escape
sleep 0.5
check_plot menu_closed 20 2 0
xdotool mousemove --window "$wid" 170 200 click 3
sleep 0.5
xdotool key Down Return
wait_save_dialog "the menu's \"Zapisz wykres…\""
save_as "e2e-wykres.svg"
[ "$(rsvg-convert "$work/cwd/e2e-wykres.svg" | identify -format '%m %wx%h' -)" = "PNG 331x331" ] ||
    fail "the saved SVG does not render at 331x331"
xdotool key ctrl+s
wait_save_dialog "Ctrl+S"
save_as "e2e-tabela.csv"
"$eval_bin" -a rad --table -20 20 331 --csv '2*sin(x)' >"$work/expected.csv" ||
    fail "plotnik-eval could not print the table"
cmp -s "$work/expected.csv" "$work/cwd/e2e-tabela.csv" ||
    fail "the saved CSV differs from plotnik-eval's (see $work/cwd/e2e-tabela.csv)"
xdotool key ctrl+s
wait_save_dialog "Ctrl+S"
save_as "e2e-tabela.tsv"
"$eval_bin" -a rad --table -20 20 331 '2*sin(x)' >"$work/expected.tsv" ||
    fail "plotnik-eval could not print the table"
cmp -s "$work/expected.tsv" "$work/cwd/e2e-tabela.tsv" ||
    fail "the saved table differs from plotnik-eval's (see $work/cwd/e2e-tabela.tsv)"

# Ctrl+Shift+C: the clipboard offers the picture and the table.
xdotool key ctrl+shift+c
sleep 0.5
targets="$(timeout 5 xclip -o -selection clipboard -t TARGETS 2>&1 || true)"
grep -qx 'image/png' <<<"$targets" || fail "the clipboard offers no image/png: $targets"
timeout 5 xclip -o -selection clipboard -t image/png >"$work/clip.png" || fail "no picture on the clipboard"
differ="$(compare -metric AE "$work/plot_on_screen.png" "$work/clip.png" null: 2>&1 || true)"
[ "$differ" = "0" ] || fail "the copied picture differs from the plot on the screen in $differ pixels"
timeout 5 xclip -o -selection clipboard -t text/plain >"$work/clip.txt" || fail "no text on the clipboard"
{ printf 'x\t2*sin(x)\n'; cat "$work/expected.tsv"; } >"$work/expected-clip.txt"
cmp -s "$work/expected-clip.txt" "$work/clip.txt" || fail "the copied table differs from plotnik-eval's under its header"

# F1: the help window, centred over the main window; Esc closes it and no
# other opens in its place.
help_windows() { xdotool search --onlyvisible --name '^Pomoc$' 2>/dev/null || true; }
xdotool key F1
hid=""
for _ in $(seq 50); do
    hid="$(help_windows | head -n1)"
    [ -n "$hid" ] && break
    sleep 0.1
done
[ -n "$hid" ] || fail "F1 opened no help window"
geometry() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print x, y, w, h}'; }
read -r hx hy hw hh < <(geometry "$hid")
read -r mx my mw mh < <(geometry "$wid")
[ "${hw}x${hh}" = "366x333" ] || fail "the help window's client is ${hw}x${hh}, expected 366x333"
dx=$(( (2 * hx + hw) - (2 * mx + mw) )); dy=$(( (2 * hy + hh) - (2 * my + mh) ))
{ [ "${dx#-}" -le 4 ] && [ "${dy#-}" -le 4 ]; } ||
    fail "the help window is not centred over the main window ($hx,$hy ${hw}x$hh over $mx,$my ${mw}x$mh)"
sleep 0.3
xdotool key Escape
for _ in $(seq 30); do
    [ -z "$(help_windows)" ] && break
    sleep 0.1
done
sleep 0.5
[ -z "$(help_windows)" ] || fail "a help window is still open after Esc"

# A curve whose sinh overflows on most columns (radians since F2), with the
# window resized while a range-error box is up: no box opens inside a
# drawing, each drawing shows its message once, and the program goes on.
# The first window named exactly "plotnik" (the search ignores case).
range_box() {
    local w
    for w in $(xdotool search --onlyvisible --name '^plotnik$' 2>/dev/null || true); do
        if [ "$(xdotool getwindowname "$w" 2>/dev/null || true)" = "plotnik" ]; then
            echo "$w"
            return 0
        fi
    done
    return 0
}
focus_window "$wid"
xdotool mousemove --window "$wid" 150 13 click 1
sleep 0.2
xdotool key ctrl+a
xdotool type --delay 20 'hsin(x*100)'
xdotool key Return
answered=0
for _ in $(seq 30); do
    box="$(range_box)"
    if [ -z "$box" ]; then
        # The next box may follow the last one's closing.
        sleep 0.7
        box="$(range_box)"
        [ -z "$box" ] && break
    fi
    kill -0 "$app_pid" 2>/dev/null || fail "plotnik died under a range-error box"
    answered=$((answered + 1))
    if [ "$answered" -eq 1 ]; then
        xdotool windowsize "$wid" 364 533
        sleep 0.5
    fi
    timeout 5 xdotool windowfocus --sync "$box" || true
    xdotool key Return
    sleep 0.3
done
kill -0 "$app_pid" 2>/dev/null || fail "plotnik died after the range-error boxes"
# x is still 30, whose value overflows too: its box comes at once, then one
# for the compute action's drawing and one for the rebuild the resize asked
# for (a second rebuild at most, should the resize come in two steps); not
# one per column.
{ [ "$answered" -ge 2 ] && [ "$answered" -le 4 ]; } || fail "$answered range-error boxes"
if grep -q 'QPainter' "$work/plotnik.log"; then
    fail "a second painter on the plot: $(grep -m1 QPainter "$work/plotnik.log")"
fi

# Close the window as its close box does, and the history is saved.
"$closer" "$wid" || fail "could not send the close request"
expect_program_end "the close request"

[ -f "$work/cwd/funkcje.txt" ] || fail "funkcje.txt was not written"
printf 'hsin(x*100)\r\n2*sin(x)\r\n' >"$work/expected.txt"
cmp -s "$work/expected.txt" "$work/cwd/funkcje.txt" ||
    fail "funkcje.txt holds $(od -c "$work/cwd/funkcje.txt" | head -n3 | tr -s ' ')"

echo "e2e: passed"
