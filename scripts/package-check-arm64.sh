#!/usr/bin/env bash
# Builds the arm64 Debian package (scripts/package.sh --arch arm64) and checks
# it:
#  - its architecture, its two programs built for arm64, its dependencies;
#  - lintian (no error, no warning);
#  - installable on an arm64 Debian 12 with what it declares (apt, simulated);
#  - its programs, with what it declares in the arm64 build root (the arm64
#    libraries through multiarch), under qemu-aarch64: plotnik-eval computes,
#    and plotnik opens its window on Qt's offscreen platform, stays up and
#    ends cleanly on SIGTERM.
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
# shellcheck source=scripts/arm64-root.sh
source "$root/scripts/arm64-root.sh"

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

# --- Installable, and run under qemu ------------------------------------------------
# On an arm64 Debian 12 with nothing installed yet, apt finds all it
# declares: a simulated install with arm64 as the native architecture. (In
# the build root, where amd64 is native, the packages of architecture "all"
# count as amd64 and could not serve an arm64 package.)
enter_arm64_root
rm -rf --one-file-system "$arm64_root/plotnik/check"
mkdir -p "$arm64_root/plotnik/check"
at_exit rm -rf --one-file-system "$arm64_root/plotnik/check"
cp "$deb" "$arm64_root/plotnik/check/"
: >"$arm64_root/plotnik/check/no-packages"
in_arm64_root apt-get -s -o Dir::State::status=/plotnik/check/no-packages \
    -o APT::Architecture=arm64 -o APT::Architectures::=arm64 \
    install --no-install-recommends "/plotnik/check/$(basename "$deb")" >"$work/install.log" 2>&1 ||
    { tail -n 20 "$work/install.log"; fail "the arm64 package does not install on arm64 with what it declares"; }
grep -q '^Inst plotnik ' "$work/install.log" || fail "apt would not install plotnik: $(tail -n 5 "$work/install.log")"
echo "$who: installable on an arm64 Debian 12 ($(grep -c '^Inst ' "$work/install.log") packages with its dependencies)"

# The programs from the package, with what it declares in the root: its
# libraries for arm64, its fonts and translations (architecture "all") as
# they are.
needs=()
read -ra names <<<"$(sed 's/([^)]*)//g; s/|[^,]*//g; s/,/ /g' <<<"$depends")"
for d in "${names[@]}"; do
    case "$d" in
        lib*) needs+=("$d:arm64") ;;
        *) needs+=("$d") ;;
    esac
done
enter_arm64_root "${needs[@]}"
dpkg-deb -x "$deb" "$arm64_root/plotnik/check/pkg"
bin=/plotnik/check/pkg/usr/bin

answer="$(in_arm64_root qemu-aarch64 -L / "$bin/plotnik-eval" 2+2 2>&1)" || fail "plotnik-eval under qemu: $answer"
[ "$answer" = 4 ] || fail "plotnik-eval 2+2 under qemu prints $answer"
answer="$(in_arm64_root qemu-aarch64 -L / "$bin/plotnik-eval" -a rad 'sin(1)' 2>&1)"
[ "$answer" = 0.841470984807897 ] || fail "plotnik-eval -a rad 'sin(1)' under qemu prints $answer"
echo "$who: plotnik-eval computes under qemu-aarch64"

# The window, with no screen: it must come up (Qt, its platform plugin, the
# fonts) and stay until told to end.
mkdir -m 700 "$arm64_root/plotnik/check/run"
start_program "$work" "$work/plotnik.log" chroot "$arm64_root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 \
    QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=/plotnik/check/run PATH=/usr/bin:/bin \
    sh -c "cd /plotnik/check/run && exec qemu-aarch64 -L / $bin/plotnik"
sleep 15
kill -0 "$app_pid" 2>/dev/null || fail "plotnik ended at start under qemu: $(program_log)"
kill -TERM "$app_pid"
expect_program_end SIGTERM
if grep -qiE 'error|could not|cannot' "$work/plotnik.log"; then
    fail "plotnik under qemu complained: $(program_log)"
fi
echo "$who: the arm64 plotnik kept its window open under qemu-aarch64 (offscreen) and ended on SIGTERM"
echo "$who: passed"
