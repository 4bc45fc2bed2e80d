#!/usr/bin/env bash
# Rewrites the expected documents of cli/tests/data/formats from a built tree, on purpose, and
# shows what changed. Read the diff before committing it.
# Usage: cli/tests/update-formats-golden.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
convert=$PWD/$build/cli/lumaret-convert
[ -x "$convert" ] || { echo "update-formats-golden.sh: $convert is missing" >&2; exit 1; }
cd cli/tests/data/formats
while IFS='|' read -r name input options check; do
  case $name in ''|'#'*) continue ;; esac
  # shellcheck disable=SC2086 # the options are words
  "$convert" $options "$input" > "$name.expected"
done < cases.txt
git --no-pager diff --stat -- .
