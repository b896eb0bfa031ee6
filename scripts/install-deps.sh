#!/usr/bin/env bash
# Installs, from Debian's packages, what Plotnik needs. Quick when all is
# there already.
#
#   bash scripts/install-deps.sh            everything the test command needs:
#                                           the program, the tests, the
#                                           benchmarks, fuzzing, the checks
#   bash scripts/install-deps.sh --program  only what building and running
#                                           the program needs (the start command)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
who=install-deps
# shellcheck source=scripts/lib.sh
source "$root/scripts/lib.sh"

# The two programs (with MPFR and GMP for the portable engine: every build
# where long double is not the x87 type, and scripts/portable-engine.sh),
# their icons, and the fonts the window asks for.
program=(
    g++ cmake ninja-build pkg-config librsvg2-bin
    qt6-base-dev qt6-translations-l10n libboost-math-dev
    libmpfr-dev libgmp-dev
    fonts-liberation fonts-dejavu-core
)
# The tests (GoogleTest; the end-to-end tests under Xvfb and over the AT-SPI
# bus), the benchmarks the test command builds, fuzzing with clang 14, the
# formatting check over the tracked files, shellcheck over the scripts, qemu
# and binutils for the check that the engine's results do not depend on the
# processor.
tests=(
    qt6-qpa-plugins libgtest-dev googletest
    libbenchmark-dev libmuparser-dev
    clang-14 llvm-14 libclang-rt-14-dev
    clang-format shellcheck git
    xvfb xdotool x11-utils x11-apps imagemagick libx11-dev xclip
    dbus-daemon at-spi2-core python3-gi poppler-utils
    locales python3 qemu-user binutils
)

case "${1:-}" in
    --program)
        need_packages "${program[@]}"
        exit 0
        ;;
    "") need_packages "${program[@]}" "${tests[@]}" ;;
    *) fail "unknown option $1 (usage: install-deps.sh [--program])" ;;
esac

# The window tests also run under a locale whose decimal separator is ",".
if ! locale -a 2>/dev/null | grep -qix 'pl_PL\.utf-\?8'; then
    echo "Generating the pl_PL.UTF-8 locale"
    if grep -q '^# *pl_PL\.UTF-8 UTF-8' /etc/locale.gen; then
        sed -i 's/^# *\(pl_PL\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    elif ! grep -q '^pl_PL\.UTF-8 UTF-8' /etc/locale.gen; then
        echo 'pl_PL.UTF-8 UTF-8' >> /etc/locale.gen
    fi
    locale-gen
fi
