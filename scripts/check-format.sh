#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from what .clang-format makes of it.
# Usage: scripts/check-format.sh [--fix]   (--fix formats the files in place instead)
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
if [ "${1:-}" = --fix ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
unformatted=()
for f in "${files[@]}"; do
  clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || unformatted+=("$f")
done
if [ ${#unformatted[@]} -gt 0 ]; then
  clang-format --dry-run --Werror "${unformatted[@]}" 2>&1 | head -n 60 >&2 || true
  printf 'check-format.sh: %d of %d files are not formatted:\n' "${#unformatted[@]}" "${#files[@]}" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  echo "check-format.sh: scripts/check-format.sh --fix formats them" >&2
  exit 1
fi
echo "check-format.sh: all ${#files[@]} C++ files are formatted"
