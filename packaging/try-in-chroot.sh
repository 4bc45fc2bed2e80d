#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs a built .deb on a fresh Debian 12 made with debootstrap, as a new user's apt would,
# and starts both programs there; given python3-lumaret's .deb too, it installs that beside and
# converts with the module. Needs root, debootstrap and the network to a Debian mirror; never
# run by CI, and it leaves the machine itself alone.
# Usage: packaging/try-in-chroot.sh DEB NEW_DIR [PYTHON_DEB]
#   MIRROR picks the mirror (default http://deb.debian.org/debian); APT_OPTIONS are added to
#   apt install, e.g. APT_OPTIONS=--no-install-recommends.
set -euo pipefail
[[ $# -eq 2 || $# -eq 3 ]] || { echo "usage: try-in-chroot.sh DEB NEW_DIR [PYTHON_DEB]" >&2; exit 64; }
deb=$(realpath "$1")
root=$2
python_deb=${3:+$(realpath "$3")}
mirror=${MIRROR:-http://deb.debian.org/debian}

[[ $(id -u) -eq 0 ]] || { echo "try-in-chroot.sh: needs root" >&2; exit 1; }
# Always a new system, so that nothing installed before can hide a missing dependency.
[[ ! -e $root ]] || { echo "try-in-chroot.sh: $root exists; give a new folder" >&2; exit 1; }
debootstrap --variant=minbase bookworm "$root" "$mirror"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" ${python_deb:+"$python_deb"} "$root/root/"
mount -t proc proc "$root/proc"
trap 'umount "$root/proc"' EXIT

in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "$@"; }
in_root sh -c "cd /root && apt-get update -q && apt install -y ${APT_OPTIONS:-} ./$(basename "$deb") ${python_deb:+./$(basename "$python_deb")}"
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
if [[ -n $python_deb ]]; then
  [[ $(in_root python3 -c 'import lumaret; print(lumaret.convert("azul", "latin", "tifinagh"))') == 'ⴰⵣⵓⵍ' ]]
  echo "the Python module converts on a fresh Debian 12"
  # The corpus command's Dask is only recommended; its worker processes share memory in /dev/shm.
  if in_root python3 -c 'import distributed' 2>/dev/null; then
    mkdir -p "$root/dev/shm" "$root/root/corpus/sub"
    mount -t tmpfs tmpfs "$root/dev/shm"
    trap 'umount "$root/dev/shm"; umount "$root/proc"' EXIT
    printf 'azul\n' >"$root/root/corpus/sub/a.txt"
    in_root python3 -m lumaret.corpus /root/corpus /root/corpus-t -f l -t t --workers 1
    [[ $(cat "$root/root/corpus-t/sub/a.txt") == 'ⴰⵣⵓⵍ' ]]
    echo "the corpus command converts on a fresh Debian 12"
  fi
fi
echo "lumaret and lumaret-convert start on a fresh Debian 12"
