#!/usr/bin/env bash
# Installs, from Debian's packages, everything Plotnik needs to build, run and
# test. Quick when all is there already.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config librsvg2-bin
  qt6-base-dev qt6-qpa-plugins libboost-math-dev
  libgtest-dev googletest libbenchmark-dev libmuparser-dev
  clang-14 llvm-14 libclang-rt-14-dev
  fonts-dejavu-core fonts-liberation
  xvfb xdotool x11-utils x11-apps imagemagick libx11-dev xclip
  dbus-daemon at-spi2-core python3-gi
  locales
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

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
