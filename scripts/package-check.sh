#!/usr/bin/env bash
# Builds the Debian package (scripts/package.sh) and checks it as a Debian
# user meets it:
#  - its name, version (the project's CMake version), files and dependencies;
#  - lintian (no error, no warning), desktop-file-validate, appstreamcli and
#    man on the files it installs;
#  - in a fresh minimal Debian 12 root (debootstrap): installed with only
#    what it declares, plotnik-eval computes, the man pages open, plotnik
#    opens its window under Xvfb and saves the history typed into it, and
#    "apt-get remove" leaves nothing but that "funkcje.txt".
#
# As root; installs its own tools. The minimal root is made once and kept in
# PLOTNIK_FRESH_BASE (default /var/cache/plotnik-check/bookworm); every run
# works on a throw-away copy. Ends by itself within CHECK_TIMEOUT seconds.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
who=package-check
# shellcheck source=scripts/lib.sh
source "$root/scripts/lib.sh"
base="${PLOTNIK_FRESH_BASE:-/var/cache/plotnik-check/bookworm}"
timeout_s="${CHECK_TIMEOUT:-1500}"
id=io.github.plotnik.plotnik

need_packages lintian desktop-file-utils appstream man-db debootstrap

deb="$(bash "$root/scripts/package.sh")"
echo "package-check: $deb ($(stat -c %s "$deb") bytes)"

make_work_dir plotnik-package-check
fresh="$work/root"
leave_fresh_root() {
    # What still runs in the fresh root was started by this check.
    for p in /proc/[0-9]*; do
        [ "$(readlink "$p/root" 2>/dev/null)" = "$fresh" ] && kill -9 "${p#/proc/}" 2>/dev/null
    done
    for m in dev/pts dev proc; do
        mountpoint -q "$fresh/$m" 2>/dev/null && umount -l "$fresh/$m"
    done
}
# Before the work folder goes.
at_exit leave_fresh_root

# --- The package file -------------------------------------------------------
[ "$(dpkg-deb -f "$deb" Package)" = plotnik ] || fail "the package is not named plotnik"
# The version is the one CMake read from project() in the package's own build.
version="$(dpkg-deb -f "$deb" Version)"
cmake_version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$(dirname "$deb")/plotnik-$version"/obj-*/CMakeCache.txt 2>/dev/null || true)"
[ "$cmake_version" = "$version" ] || fail "package version $version, project version ${cmake_version:-unknown}"

dpkg-deb -x "$deb" "$work/pkg"
icons=("scalable/apps/$id.svg")
for s in 16 32 48 64 128 256; do icons+=("${s}x${s}/apps/$id.png"); done
expected=(
    usr/bin/plotnik usr/bin/plotnik-eval
    "usr/share/applications/$id.desktop" "usr/share/metainfo/$id.metainfo.xml"
    usr/share/man/man1/plotnik.1.gz usr/share/man/man1/plotnik-eval.1.gz
    usr/share/man/pl/man1/plotnik.1.gz usr/share/man/pl/man1/plotnik-eval.1.gz
    usr/share/doc/plotnik/copyright
)
for i in "${icons[@]}"; do expected+=("usr/share/icons/hicolor/$i"); done
for f in "${expected[@]}"; do
    [ -f "$work/pkg/$f" ] || fail "the package has no /$f"
done
# Each bitmap icon is as large as the folder it lies in says (PNG header:
# width and height as 32-bit numbers at bytes 16 and 20).
for s in 16 32 48 64 128 256; do
    png="$work/pkg/usr/share/icons/hicolor/${s}x${s}/apps/$id.png"
    size="$(od -An -tu1 -j16 -N8 "$png" | awk '{ printf "%dx%d", (($1*256+$2)*256+$3)*256+$4, (($5*256+$6)*256+$7)*256+$8 }')"
    [ "$size" = "${s}x${s}" ] || fail "the ${s}x${s} icon is $size"
done

depends="$(dpkg-deb -f "$deb" Depends)"
for d in libqt6widgets6 libqt6gui6 libqt6core6 libc6 fonts-liberation; do
    grep -qE "(^|[ ,|])$d( |,|$)" <<<"$depends" || fail "Depends has no $d: $depends"
done

# --- Linters on the files it installs ----------------------------------------
echo "package-check: lintian"
lintian --fail-on error,warning --display-info "$deb" || fail "lintian reports errors or warnings"

desktop="$work/pkg/usr/share/applications/$id.desktop"
report="$(desktop-file-validate "$desktop" 2>&1)" || fail "desktop-file-validate: $report"
if grep -qiE '(error|warning):' <<<"$report"; then fail "desktop-file-validate: $report"; fi
[ -n "$report" ] && echo "package-check: desktop-file-validate: $report"
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry does not name the icon $id"
grep -qx 'Categories=Education;Math;Science;' "$desktop" || fail "the desktop entry's categories changed"
for key in Name Comment; do
    { grep -q "^$key=" "$desktop" && grep -q "^$key\[pl\]=" "$desktop"; } ||
        fail "the desktop entry lacks $key or ${key}[pl]"
done

appstreamcli validate-tree --no-net --strict "$work/pkg" || fail "appstreamcli validate-tree"

for page in "$work"/pkg/usr/share/man/man1/*.1.gz "$work"/pkg/usr/share/man/pl/man1/*.1.gz; do
    problems="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)"
    [ -z "$problems" ] || fail "man ${page#"$work/pkg"}: $problems"
done

# --- A fresh Debian 12 -------------------------------------------------------
if [ ! -x "$base/bin/bash" ]; then
    echo "package-check: making a minimal Debian 12 root in $base"
    make_debian_root "$base" "$work/debootstrap.log"
fi
cp -a "$base/." "$fresh/"
use_host_apt_sources "$fresh"
cp "$deb" "$fresh/root/"
cp "$root/scripts/package-check-inside.sh" "$root/scripts/lib.sh" "$fresh/root/"
mount -t proc proc "$fresh/proc"
mount --bind /dev "$fresh/dev"
mount --bind /dev/pts "$fresh/dev/pts"

echo "package-check: installing into a fresh Debian 12 root"
status=0
timeout --kill-after=10 "$timeout_s" chroot "$fresh" /usr/bin/env -i HOME=/root LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash /root/package-check-inside.sh "/root/$(basename "$deb")" || status=$?
[ "$status" -eq 0 ] || fail "in the fresh root (status $status)"
echo "package-check: passed"
