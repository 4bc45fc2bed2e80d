#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs a built .deb on a fresh Debian 12 made with debootstrap, as a new user's apt would,
# and starts both programs there. Needs root, debootstrap and the network to a Debian mirror;
# never run by CI, and it leaves the machine itself alone.
# Usage: packaging/try-in-chroot.sh DEB NEW_DIR
#   MIRROR picks the mirror (default http://deb.debian.org/debian); APT_OPTIONS are added to
#   apt install, e.g. APT_OPTIONS=--no-install-recommends.
set -euo pipefail
[[ $# -eq 2 ]] || { echo "usage: try-in-chroot.sh DEB NEW_DIR" >&2; exit 64; }
deb=$(realpath "$1")
root=$2
mirror=${MIRROR:-http://deb.debian.org/debian}

[[ $(id -u) -eq 0 ]] || { echo "try-in-chroot.sh: needs root" >&2; exit 1; }
# Always a new system, so that nothing installed before can hide a missing dependency.
[[ ! -e $root ]] || { echo "try-in-chroot.sh: $root exists; give a new folder" >&2; exit 1; }
debootstrap --variant=minbase bookworm "$root" "$mirror"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/root/"
mount -t proc proc "$root/proc"
trap 'umount "$root/proc"' EXIT

in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "$@"; }
in_root sh -c "cd /root && apt-get update -q && apt install -y ${APT_OPTIONS:-} ./$(basename "$deb")"
in_root lumaret-convert --version
[[ $(echo 'azul' | in_root lumaret-convert -f latin -t tifinagh) == 'ⴰⵣⵓⵍ' ]]
in_root lumaret --version
# The window runs until it is closed; still running after five seconds means it started,
# empty and on a file.
printf 'azul\r\n' >"$root/root/story.txt"
for file in "" /root/story.txt; do
  status=0
  in_root env QT_QPA_PLATFORM=offscreen timeout 5 lumaret $file || status=$?
  [[ $status -eq 124 ]] || { echo "lumaret $file ended with status $status" >&2; exit 1; }
done
echo "lumaret and lumaret-convert start on a fresh Debian 12"
