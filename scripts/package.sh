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
set -euo pipefail
exec 3>&1 1>&2

root="$(cd "$(dirname "$0")/.." && pwd)"
who=package
# shellcheck source=scripts/lib.sh
source "$root/scripts/lib.sh"
out="$root/build-package"

# The version is the one CMakeLists.txt gives the project.
version="$(sed -n 's/^project(plotnik VERSION \([0-9][0-9.]*\)[ )].*/\1/p' "$root/CMakeLists.txt")"
[ -n "$version" ] || fail "no project version in CMakeLists.txt"

need_packages dpkg-dev

# A fresh copy of the sources: what .gitignore leaves out stays out.
src="$out/plotnik-$version"
mkdir -p "$out"
rm -rf "$src"
mkdir "$src"
tar -C "$root" --exclude=./.git --exclude='./build*' --exclude=./fuzz/corpus-work --exclude='*.swp' -cf - . |
  tar -C "$src" -xf -

# The changelog carries the version into the package; its date is the last
# commit's, so that the same sources give the same package.
maintainer="$(sed -n 's/^Maintainer: *//p' "$src/debian/control")"
date="$(git -C "$root" log -1 --format=%cD 2>/dev/null || date -R)"
cat >"$src/debian/changelog" <<EOF
plotnik ($version) unstable; urgency=medium

  * Plotnik $version.

 -- $maintainer  $date
EOF

cd "$src"
if ! dpkg-checkbuilddeps 2>/dev/null; then
  echo "Installing the build dependencies"
  apt_get build-dep -y -q --no-install-recommends "$src"
fi

# The compiler cache, when there is one, makes a rebuild of the same sources quick.
if command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
dpkg-buildpackage -b -us -uc

deb="$out/plotnik_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "$deb was not built"
echo "$deb" >&3
