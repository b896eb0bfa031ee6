#!/usr/bin/env bash
# Builds the Debian package of Plotnik with dpkg-buildpackage (debhelper, the
# cmake build system) from a copy of the sources in build-package/, so the
# developer build in build/ is left alone. Installs what the build needs
# (quick when all is there). Progress goes to standard error; standard output
# gets one line: the package's path.
#
#   bash scripts/package.sh                  build the package
#   apt-get install "$(bash scripts/package.sh)"
#                                            build and install it
#   bash scripts/package.sh --arch arm64     the arm64 package, cross-built
#                                            in the arm64 build root (as
#                                            root; see arm64-root.sh), copied to
#                                            build-package/
set -euo pipefail
exec 3>&1 1>&2

root="$(cd "$(dirname "$0")/.." && pwd)"
who=package
# shellcheck source=scripts/lib.sh
source "$root/scripts/lib.sh"
# shellcheck source=scripts/arm64-root.sh
source "$root/scripts/arm64-root.sh"
out="$root/build-package"

arch=""
case "${1:-}" in
    "") ;;
    --arch)
        arch="${2:-}"
        [ -n "$arch" ] || fail "--arch needs an architecture"
        ;;
    *) fail "unknown option $1 (usage: package.sh [--arch ARCH])" ;;
esac
native="$(dpkg --print-architecture 2>/dev/null || echo none)"
[ -n "$arch" ] || arch="$native"

# The version is the one CMakeLists.txt gives the project.
version="$(sed -n 's/^project(plotnik VERSION \([0-9][0-9.]*\)[ )].*/\1/p' "$root/CMakeLists.txt")"
[ -n "$version" ] || fail "no project version in CMakeLists.txt"
deb_name="plotnik_${version}_$arch.deb"

# Another architecture: this script again, inside the root that holds its
# cross compiler and libraries, over a copy of the sources there.
if [ "$arch" != "$native" ] && [ "${PLOTNIK_IN_ARM64_ROOT:-0}" != 1 ]; then
    [ "$arch" = arm64 ] || fail "only arm64 is cross-built, not $arch"
    enter_arm64_root dpkg-dev crossbuild-essential-arm64 ccache
    copy_sources "$arm64_root/plotnik/package-src"
    # The changelog's date is the last commit's; the copy has no history.
    date="$(git -C "$root" log -1 --format=%cD 2>/dev/null || date -R)"
    in_arm64_root env PLOTNIK_CHANGELOG_DATE="$date" bash /plotnik/package-src/scripts/package.sh --arch "$arch" >/dev/null
    mkdir -p "$out"
    cp "$arm64_root/plotnik/package-src/build-package/$deb_name" "$out/"
    echo "$out/$deb_name" >&3
    exit 0
fi

need_packages dpkg-dev

# A fresh copy of the sources: what .gitignore leaves out stays out.
src="$out/plotnik-$version"
copy_sources "$src"

# The changelog carries the version into the package; its date is the last
# commit's, so that the same sources give the same package.
maintainer="$(sed -n 's/^Maintainer: *//p' "$src/debian/control")"
date="${PLOTNIK_CHANGELOG_DATE:-$(git -C "$root" log -1 --format=%cD 2>/dev/null || date -R)}"
cat >"$src/debian/changelog" <<EOC
plotnik ($version) unstable; urgency=medium

  * Plotnik $version.

 -- $maintainer  $date
EOC

cd "$src"
if ! dpkg-checkbuilddeps -a "$arch" 2>/dev/null; then
    echo "Installing the build dependencies"
    apt_get build-dep -y -q --no-install-recommends -a "$arch" "$src"
fi

# The compiler cache, when there is one, makes a rebuild of the same sources quick.
if command -v ccache >/dev/null; then
    export CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
dpkg-buildpackage -b -us -uc --host-arch "$arch"

deb="$out/$deb_name"
[ -f "$deb" ] || fail "$deb was not built"
echo "$deb" >&3
