#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs a build into a temporary prefix and checks what the desktop, man and the shells
# read from it: the menu entry and metainfo pass their validators, every icon size is there
# at its size, and the installed programs and completions work.
# Usage: install_test.sh CMAKE BUILD_DIR APP_ID VERSION ICON_SIZE...
set -euo pipefail
cmake=$1 build=$2 app_id=$3 version=$4
shift 4
sizes=("$@")

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
prefix=$root/usr
"$cmake" --install "$build" --prefix "$prefix" >"$root/install.log" ||
  { cat "$root/install.log"; exit 1; }

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

share=$prefix/share
for file in bin/lumaret bin/lumaret-convert \
  share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
  share/icons/hicolor/scalable/apps/$app_id.svg \
  share/man/man1/lumaret.1.gz share/man/man1/lumaret-convert.1.gz \
  share/bash-completion/completions/lumaret-convert \
  share/fish/vendor_completions.d/lumaret-convert.fish \
  share/doc/lumaret/LICENSE; do
  [[ -f $prefix/$file ]] || fail "not installed: $file"
done

# zsh's folder depends on the prefix the build was configured for.
zsh_completion=$(compgen -G "$share/zsh/*/_lumaret-convert" || true)
[[ -n $zsh_completion ]] || fail "not installed: the zsh completion"

desktop=$share/applications/$app_id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
grep -qx "Icon=$app_id" "$desktop" || fail "the menu entry names another icon"
grep -qx "Exec=lumaret %F" "$desktop" || fail "the menu entry does not start lumaret on files"
appstreamcli validate --no-net "$share/metainfo/$app_id.metainfo.xml" ||
  fail "appstreamcli rejects the metainfo"

# A PNG starts with its signature; the header chunk then holds width and height.
for size in "${sizes[@]}"; do
  png=$share/icons/hicolor/${size}x${size}/apps/$app_id.png
  if [[ ! -f $png ]]; then
    fail "no ${size} px icon"
    continue
  fi
  # shellcheck disable=SC2207 # the numbers split on blanks
  head=($(od -An -v -tu1 -N24 "$png"))
  signature="${head[*]:0:8}"
  width=$(((head[16] << 24) | (head[17] << 16) | (head[18] << 8) | head[19]))
  height=$(((head[20] << 24) | (head[21] << 16) | (head[22] << 8) | head[23]))
  [[ $signature == "137 80 78 71 13 10 26 10" ]] || fail "$png is not a PNG"
  [[ $width == "$size" && $height == "$size" ]] || fail "$png is ${width}x${height}"
done

# The installed programs run from where they were put; the window's help and version need
# no display.
[[ $("$prefix/bin/lumaret-convert" --version) == "lumaret-convert $version" ]] ||
  fail "lumaret-convert --version"
[[ $(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/lumaret" --version) == "lumaret $version" ]] ||
  fail "lumaret --version without a display"
refusal=$("$prefix/bin/lumaret" -platform offscreen --bogus 2>&1) && fail "lumaret --bogus started"
[[ $? -eq 64 && $refusal == *"lumaret: unknown option '--bogus'"* ]] ||
  fail "lumaret --bogus: $refusal"

for page in lumaret lumaret-convert; do
  warnings=$(gzip -dc "$share/man/man1/$page.1.gz" | groff -man -ww -z -Tutf8 2>&1)
  [[ -z $warnings ]] || fail "$page.1: $warnings"
done

# Each shell completes the scripts after --from (and auto) from the installed file.
bash_words=$(bash -c 'source "$1"; COMP_WORDS=(lumaret-convert --from ""); COMP_CWORD=2
  _lumaret_convert; echo "${COMPREPLY[*]}"' - "$share/bash-completion/completions/lumaret-convert")
[[ $bash_words == "arabic latin tifinagh kavro auto" ]] || fail "bash completes '$bash_words'"
bash_words=$(bash -c 'source "$1"; COMP_WORDS=(lumaret-convert --to ""); COMP_CWORD=2
  _lumaret_convert; echo "${COMPREPLY[*]}"' - "$share/bash-completion/completions/lumaret-convert")
[[ $bash_words == "arabic latin tifinagh kavro" ]] || fail "bash completes '$bash_words' after --to"
[[ -z $zsh_completion ]] || zsh -n "$zsh_completion" || fail "zsh cannot read its completion"
fish_words=$(fish --no-config -c 'source $argv[1]; complete -C "lumaret-convert --from "' \
  "$share/fish/vendor_completions.d/lumaret-convert.fish" | cut -f1 | sort | tr '\n' ' ')
[[ $fish_words == "arabic auto kavro latin tifinagh " ]] || fail "fish completes '$fish_words'"

[[ $failures -eq 0 ]] || exit 1
echo "installed files check out"
