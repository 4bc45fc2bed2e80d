#!/usr/bin/env bash
# Builds the Debian packages twice from this tree, in two build folders of different paths,
# and fails unless every package is the same byte for byte. On a difference it names the
# files inside the packages that differ.
# Usage: packaging/check-reproducible.sh [WORK_FOLDER]   (needs scripts/setup-debian.sh --package)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-$(mktemp -d)}
jobs=${LUMARET_JOBS:-$(nproc)}

build() {
  local dir=$1
  cmake -S "$source_dir" --preset package -B "$dir" >"$dir.log" 2>&1 &&
    cmake --build "$dir" -j "$jobs" >>"$dir.log" 2>&1 &&
    (cd "$dir" && cpack >>"$dir.log" 2>&1) || {
    echo "check-reproducible: the build in $dir failed; its log:" >&2
    tail -n 40 "$dir.log" >&2
    exit 1
  }
}

first=$work/first
second=$work/second/a-longer-path
mkdir -p "$first" "$second"
build "$first"
build "$second"

status=0
for deb in "$first"/*.deb; do
  name=$(basename "$deb")
  other=$second/$name
  if [[ ! -f $other ]]; then
    echo "check-reproducible: $name was built only once" >&2
    status=1
  elif cmp -s "$deb" "$other"; then
    echo "check-reproducible: $name the same in both builds ($(sha256sum <"$deb" | cut -c1-16))"
  else
    echo "check-reproducible: $name differs between the two builds:" >&2
    for side in first second; do
      mkdir -p "$work/unpacked-$side"
      src=$deb
      [[ $side == second ]] && src=$other
      dpkg-deb -R "$src" "$work/unpacked-$side/$name"
    done
    if diff -rq "$work/unpacked-first/$name" "$work/unpacked-second/$name" >&2; then
      echo "  (the files are the same; the archives' headers or order differ)" >&2
    fi
    status=1
  fi
done
exit $status
