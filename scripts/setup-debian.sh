#!/usr/bin/env bash
# Installs the Debian 12 packages that Lumaret builds, tests and runs with
# (scripts/debian-packages.txt), and with each option the extra set of one stage:
#   --fuzz      clang and the libFuzzer runtimes, for fuzz/
#   --web       the browser build
#   --package   building and checking the .deb
#   --pictures  window/screenshots.sh
# Several options may be given. Needs root: run it as root or with sudo available.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

lists=("$here/debian-packages.txt")
for option in "$@"; do
  case $option in
    --fuzz | --web | --package | --pictures) lists+=("$here/debian-packages-${option#--}.txt") ;;
    -h | --help)
      sed -n '2,8s/^# \{0,1\}//p' "$0"
      exit 0
      ;;
    *)
      echo "setup-debian.sh: unknown option '$option' (try --help)" >&2
      exit 64
      ;;
  esac
done
for list in "${lists[@]}"; do
  [[ -f $list ]] || { echo "setup-debian.sh: no package list $list" >&2; exit 66; }
done
mapfile -t packages < <(cat "${lists[@]}" | grep -vE '^\s*(#|$)')

# Locales some tests run under: a Turkish one, whose case rules differ for i and I, and a
# German one, whose numbers have a decimal comma.
locales=(tr_TR.UTF-8 de_DE.UTF-8)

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
missing_locales=()
for l in "${locales[@]}"; do
  # locale -a spells them in lower case without the dash: tr_TR.utf8.
  spelled=$(echo "$l" | sed 's/UTF-8$/utf8/')
  locale -a 2>/dev/null | grep -qx "$spelled" || missing_locales+=("$l")
done
[ ${#missing[@]} -eq 0 ] && [ ${#missing_locales[@]} -eq 0 ] && exit 0

as_root=(env DEBIAN_FRONTEND=noninteractive)
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "setup-debian.sh: needs root or sudo to install: ${missing[*]} ${missing_locales[*]}" >&2; exit 1; }
  as_root=(sudo "${as_root[@]}")
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y -qq "${missing[@]}"
fi
if [ ${#missing_locales[@]} -gt 0 ]; then
  echo "Generating locales: ${missing_locales[*]}"
  for l in "${missing_locales[@]}"; do
    grep -qx "$l UTF-8" /etc/locale.gen || echo "$l UTF-8" | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
  done
  "${as_root[@]}" locale-gen
fi
