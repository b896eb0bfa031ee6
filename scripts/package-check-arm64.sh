#!/usr/bin/env bash
# Builds the arm64 Debian package (scripts/package.sh --arch arm64) and checks
# it:
#  - its architecture, its two programs built for arm64, its dependencies;
#  - lintian (no error, no warning);
#  - installed into the arm64 build root with what it declares, its arm64
#    libraries coming through multiarch; there, under qemu-aarch64,
#    plotnik-eval computes and plotnik opens its window on Qt's offscreen
#    platform, stays up and ends cleanly on SIGTERM;
#  - removed again, so the root stays as the builds want it.
# The amd64 package is checked as a user meets it by scripts/package-check.sh.
#
# As root; installs its own tools.
#
#   bash scripts/package-check-arm64.sh
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
who=package-check-arm64
# shellcheck source=scripts/lib.sh
source "$root/scripts/lib.sh"

need_packages lintian file
deb="$(bash "$root/scripts/package.sh" --arch arm64)"
echo "$who: $deb ($(stat -c %s "$deb") bytes)"
make_work_dir plotnik-package-check-arm64

# --- The package file -------------------------------------------------------
[ "$(dpkg-deb -f "$deb" Package)" = plotnik ] || fail "the package is not named plotnik"
[ "$(dpkg-deb -f "$deb" Architecture)" = arm64 ] || fail "the package is not for arm64"
dpkg-deb -x "$deb" "$work/pkg"
for program in plotnik plotnik-eval; do
    kind="$(file -b "$work/pkg/usr/bin/$program")"
    grep -q 'ARM aarch64' <<<"$kind" || fail "/usr/bin/$program is not an arm64 program: $kind"
done
depends="$(dpkg-deb -f "$deb" Depends)"
for d in libqt6widgets6 libqt6gui6 libqt6core6 libc6 fonts-liberation; do
    grep -qE "(^|[ ,|])$d( |,|$)" <<<"$depends" || fail "Depends has no $d: $depends"
done

echo "$who: lintian"
lintian --fail-on error,warning --display-info "$deb" || fail "lintian reports errors or warnings"

# --- Installed and run under qemu ------------------------------------------------
enter_arm64_root
cp "$deb" "$arm64_root/plotnik/"
inside_deb="/plotnik/$(basename "$deb")"
uninstall() {
    in_arm64_root dpkg --purge plotnik:arm64 >/dev/null 2>&1 || true
    rm -f "$arm64_root$inside_deb"
}
at_exit uninstall
# shellcheck disable=SC2016 # expanded inside the root
in_arm64_root bash -c 'who="$1"; source /root/lib.sh; apt_get install -y -q --no-install-recommends "$2"' \
    _ "$who (arm64 root)" "$inside_deb" >"$work/install.log" 2>&1 ||
    { tail -n 20 "$work/install.log"; fail "the arm64 package does not install with what it declares"; }
echo "$who: installed into the arm64 build root"

answer="$(in_arm64_root qemu-aarch64 -L / /usr/bin/plotnik-eval 2+2 2>&1)" || fail "plotnik-eval under qemu: $answer"
[ "$answer" = 4 ] || fail "plotnik-eval 2+2 under qemu prints $answer"
answer="$(in_arm64_root qemu-aarch64 -L / /usr/bin/plotnik-eval -a rad 'sin(1)' 2>&1)"
[ "$answer" = 0.841470984807897 ] || fail "plotnik-eval -a rad 'sin(1)' under qemu prints $answer"
echo "$who: plotnik-eval computes under qemu-aarch64"

# The window, with no screen: it must come up (Qt, its platform plugin, the
# fonts) and stay until told to end.
rm -rf "$arm64_root/plotnik/run"
mkdir -m 700 -p "$arm64_root/plotnik/run"
start_program "$work" "$work/plotnik.log" chroot "$arm64_root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 \
    QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=/plotnik/run PATH=/usr/bin:/bin \
    sh -c 'cd /plotnik/run && exec qemu-aarch64 -L / /usr/bin/plotnik'
sleep 15
kill -0 "$app_pid" 2>/dev/null || fail "plotnik ended at start under qemu: $(program_log)"
kill -TERM "$app_pid"
expect_program_end SIGTERM
if grep -qiE 'error|could not|cannot' "$work/plotnik.log"; then
    fail "plotnik under qemu complained: $(program_log)"
fi
echo "$who: the arm64 plotnik kept its window open under qemu-aarch64 (offscreen) and ended on SIGTERM"
echo "$who: passed"
