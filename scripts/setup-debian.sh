#!/usr/bin/env bash
# Installs the Debian 12 packages that Lumaret builds, tests and runs with.
# Needs root: run it as root or with sudo available.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mapfile -t packages < <(grep -vE '^\s*(#|$)' "$here/debian-packages.txt")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# The tests run the text routines under these locales as well.
locales=(de_DE.UTF-8 tr_TR.UTF-8)
available=$(locale -a 2>/dev/null || true)
ungenerated=()
for l in "${locales[@]}"; do
  grep -qix "${l/UTF-8/utf8}" <<<"$available" || ungenerated+=("$l")
done
[ ${#missing[@]} -eq 0 ] && [ ${#ungenerated[@]} -eq 0 ] && exit 0

as_root=(env DEBIAN_FRONTEND=noninteractive)
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "setup-debian.sh: needs root or sudo to install: ${missing[*]} ${ungenerated[*]}" >&2; exit 1; }
  as_root=(sudo "${as_root[@]}")
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y -qq "${missing[@]}"
fi
if [ ${#ungenerated[@]} -gt 0 ]; then
  echo "Generating locales: ${ungenerated[*]}"
  for l in "${ungenerated[@]}"; do
    grep -qx "$l UTF-8" /etc/locale.gen ||
      echo "$l UTF-8" | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
  done
  "${as_root[@]}" locale-gen
fi
