#!/usr/bin/env bash
# CI's fuzz stage: builds the fuzzers with clang in their own build directory and runs them all
# at once (fuzz/run.sh), each for LUMARET_FUZZ_SECONDS (default 60) on its seed corpus. A crash,
# a broken property or a hang fails the stage; the end of the failing log and the input that
# did it are printed.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${LUMARET_FUZZ_BUILD:-build/fuzz}
seconds=${LUMARET_FUZZ_SECONDS:-60}
targets=(converters whole_text word_map markup input_decoding text_routines)

LUMARET_FUZZ_JOBS=${LUMARET_FUZZ_JOBS:-6} fuzz/build.sh "$build"
if LUMARET_FUZZ_SKIP_BUILD=1 fuzz/run.sh "$seconds" "${targets[@]}"; then
  echo "fuzz: no crash in ${seconds}s on any of ${targets[*]}"
  exit 0
fi
shown=0
for target in "${targets[@]}"; do
  inputs=("$build/artifacts/$target"/*)
  [[ -f ${inputs[0]} ]] || continue
  shown=1
  echo "fuzz $target: FAILED; the end of its log:"
  tail -n 40 "$build/logs/$target.0.log"
  for input in "${inputs[@]}"; do
    echo "input $input ($(stat -c %s "$input") bytes), base64 $(base64 -w0 "$input"):"
    od -A d -t x1z -v "$input" | head -n 64
  done
done
# A fuzzer that stopped without leaving an input (one that could not start) shows its log.
if [[ $shown -eq 0 ]]; then
  for log in "$build"/logs/*.log; do
    echo "fuzz: the end of $log:"
    tail -n 20 "$log"
  done
fi
exit 1
