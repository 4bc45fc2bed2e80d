#!/usr/bin/env bash
# Installs the Debian 12 packages that Lumaret builds, tests and runs with.
#     scripts/setup-debian.sh [--SET...]
# Each --SET (for example --web) adds the packages of debian-packages-SET.txt for that stage.
# Needs root: run it as root or with sudo available.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
lists=("$here/debian-packages.txt")
for option in "$@"; do
  list="$here/debian-packages-${option#--}.txt"
  [[ $option == --?* && -f $list ]] || { echo "setup-debian.sh: unknown option $option" >&2; exit 64; }
  lists+=("$list")
done
mapfile -t packages < <(grep -hvE '^\s*(#|$)' "${lists[@]}" | sort -u)

# Installed, or provided by an installed package (another vendor's nodejs provides npm). No
# grep -q on the long list: quitting early would fail the pipe under pipefail.
installed() {
  dpkg-query -W -f='${Status}\n' "$1" 2>/dev/null | grep -q 'install ok installed' ||
    dpkg-query -W -f='${Status} ${Provides}\n' 2>/dev/null |
      grep 'install ok installed' | grep -E "[ ,]$1( |,|\$)" >/dev/null
}

missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=(env DEBIAN_FRONTEND=noninteractive)
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "setup-debian.sh: needs root or sudo to install: ${missing[*]}" >&2; exit 1; }
  as_root=(sudo "${as_root[@]}")
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq "${missing[@]}"
