# The arm64 build root; sourced, never run, after scripts/lib.sh (whose fail,
# at_exit, need_packages and Debian roots it uses):
#
#   source "$root/scripts/lib.sh"
#   source "$root/scripts/arm64-root.sh"
#
# shellcheck shell=bash

# Its messages start with the name lib.sh gives.
: "${who:?scripts/lib.sh is sourced first}"

# An amd64 Debian 12 kept in PLOTNIK_ARM64_ROOT, with arm64 as its second
# dpkg architecture: the cross compiler and the arm64 libraries live there,
# so the host's own architectures and packages stay as they are. Made once,
# then reused; a second script that wants it waits for the first.
arm64_root="${PLOTNIK_ARM64_ROOT:-/var/cache/plotnik-arm64/bookworm}"

# enter_arm64_root PACKAGE...: makes the root when missing, installs there
# the packages it lacks (":arm64" for an arm64 library) and mounts /proc and
# /dev in it until exit. Takes the root's lock for the rest of the script and
# the scripts it runs, which then find the root entered.
enter_arm64_root() {
    [ "$(id -u)" = 0 ] || fail "the arm64 build root needs root"
    if [ "${PLOTNIK_ARM64_ROOT_ENTERED:-}" != "$arm64_root" ]; then
        mount_arm64_root
        export PLOTNIK_ARM64_ROOT_ENTERED="$arm64_root"
    fi
    # need_packages, run inside the root.
    cp "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$arm64_root/root/lib.sh"
    # shellcheck disable=SC2016 # expanded inside the root
    in_arm64_root bash -c 'who="$1"; shift; source /root/lib.sh; need_packages "$@"' _ "$who (arm64 root)" "$@"
}
mount_arm64_root() {
    mkdir -p "$(dirname "$arm64_root")"
    exec {arm64_lock}>"$arm64_root.lock"
    flock "$arm64_lock"
    if [ ! -x "$arm64_root/bin/bash" ]; then
        echo "$who: making the arm64 build root in $arm64_root (once)"
        make_debian_root "$arm64_root" "$arm64_root.debootstrap.log"
        chroot "$arm64_root" dpkg --add-architecture arm64
    fi
    use_host_apt_sources "$arm64_root"
    # A run killed outright may have left its mounts: not twice.
    mountpoint -q "$arm64_root/proc" || mount -t proc proc "$arm64_root/proc"
    at_exit umount -l "$arm64_root/proc"
    mountpoint -q "$arm64_root/dev" || mount --bind /dev "$arm64_root/dev"
    at_exit umount -l "$arm64_root/dev"
    mountpoint -q "$arm64_root/dev/pts" || mount --bind /dev/pts "$arm64_root/dev/pts"
    at_exit umount -l "$arm64_root/dev/pts"
}

# in_arm64_root COMMAND [ARG...]: runs it in the arm64 build root, with a
# plain environment.
in_arm64_root() {
    chroot "$arm64_root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 PLOTNIK_IN_ARM64_ROOT=1 \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
}
