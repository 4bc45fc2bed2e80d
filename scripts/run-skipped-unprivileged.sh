#!/usr/bin/env bash
# Runs once more, as an unprivileged user, every test that the last ctest run in BUILD skipped:
# run as root, the tests of read-only files and folders skip, since the superuser may write
# anything. Reads the commands from BUILD/Testing/Temporary/LastTest.log. Fails if a test
# fails; one that skips again is listed.
#
# Usage: scripts/run-skipped-unprivileged.sh BUILD [USER]   (USER defaults to nobody)
set -euo pipefail
build=${1:?usage: scripts/run-skipped-unprivileged.sh BUILD [USER]}
user=${2:-nobody}
log=$build/Testing/Temporary/LastTest.log
[[ -f $log ]] || { echo "run-skipped-unprivileged.sh: no $log; run ctest first" >&2; exit 66; }
if [[ $(id -u) -ne 0 ]]; then
  echo "run-skipped-unprivileged.sh: not root, so the tests already ran as $(id -un)"
  exit 0
fi
as_user=(setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups
         env HOME=/tmp TMPDIR=/tmp XDG_RUNTIME_DIR=)

# One line per skipped test: its name, its folder and its command, tab-separated.
mapfile -t skipped < <(awk '
  / Test: /                                 { name = $3 }
  /^Command: /                              { command = substr($0, 10) }
  /^Directory: /                            { dir = substr($0, 12) }
  /^Skip regular expression found in output/ { print name "\t" dir "\t" command }
' "$log")
[[ ${#skipped[@]} -gt 0 ]] || { echo "run-skipped-unprivileged.sh: no test was skipped"; exit 0; }

status=0
for entry in "${skipped[@]}"; do
  IFS=$'\t' read -r name dir command <<<"$entry"
  eval "argv=($command)" # ctest writes each argument in double quotes
  if ! "${as_user[@]}" test -x "${argv[0]}"; then
    echo "$name: $user cannot run ${argv[0]}; the build tree must be readable by $user" >&2
    status=1
    continue
  fi
  if output=$(cd "$dir" && "${as_user[@]}" "${argv[@]}" 2>&1); then
    if grep -q '^\[  SKIPPED \]' <<<"$output"; then
      echo "$name: skipped as $user too"
    else
      echo "$name: passed as $user"
    fi
  else
    echo "$name: FAILED as $user:"
    echo "$output" | tail -n 40
    status=1
  fi
done
exit $status
