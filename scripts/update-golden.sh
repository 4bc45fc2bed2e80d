#!/usr/bin/env bash
# Rewrites the golden files from a built tree, on purpose, and shows what changed:
#   tests/data/NAME.expected       lumaret-convert on NAME.in; NAME is SAMPLE-to-TARGET, with
#                                  -extended for the extended letter set, and the last word
#                                  of SAMPLE names its script (latin, standard-latin)
#   engine/tests/data/tables.txt   every letter table, row by row
# Read the diff before committing it: a golden file changes only when a rule does.
# Usage: scripts/update-golden.sh [BUILD_DIR]   (default build/release, built with the tests)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
convert=$build/cli/lumaret-convert
dump=$build/engine/tests/engine_table_dump
for tool in "$convert" "$dump"; do
  [ -x "$tool" ] || { echo "update-golden.sh: $tool is missing; build $build first" >&2; exit 1; }
done

for input in tests/data/*.in; do
  name=$(basename "$input" .in)
  sample=${name%%-to-*}
  source=${sample##*-}
  rest=${name#*-to-}
  target=${rest%%-*}
  letters=()
  [ "$rest" = "$target-extended" ] && letters=(--letters extended)
  "$convert" --from "$source" --to "$target" "${letters[@]}" "$input" > "tests/data/$name.expected"
done
"$dump" > engine/tests/data/tables.txt

git --no-pager diff --stat -- tests/data engine/tests/data
git --no-pager diff -- tests/data engine/tests/data
git status --short --untracked-files=all -- tests/data engine/tests/data | grep '^??' || true
