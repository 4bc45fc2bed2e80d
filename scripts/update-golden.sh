#!/usr/bin/env bash
# Rewrites the golden files from a built tree, on purpose, and shows what changed:
#   tests/data/NAME.expected       lumaret-convert on samples/SAMPLE.txt; NAME is
#                                  SAMPLE-to-TARGET, with -extended for the extended letter
#                                  set, and the last word of SAMPLE names its script (latin,
#                                  standard-latin); every sample goes to every script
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

for input in samples/*.txt; do
  sample=$(basename "$input" .txt)
  source=${sample##*-}
  for target in arabic latin tifinagh kavro; do
    "$convert" --from "$source" --to "$target" "$input" > "tests/data/$sample-to-$target.expected"
    "$convert" --from "$source" --to "$target" --letters extended "$input" \
      > "tests/data/$sample-to-$target-extended.expected"
  done
done
"$dump" > engine/tests/data/tables.txt

git --no-pager diff --stat -- tests/data engine/tests/data
git --no-pager diff -- tests/data engine/tests/data
git status --short --untracked-files=all -- tests/data engine/tests/data | grep '^??' || true
