#!/usr/bin/env bash
# CI's fuzz stage: builds the fuzzers with clang in their own build directory and runs each for
# LUMARET_FUZZ_SECONDS (default 60) on its seed corpus, one after another. A crash, a broken
# property or a hang fails the stage; the input that did it is printed.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${LUMARET_FUZZ_BUILD:-build/fuzz}
seconds=${LUMARET_FUZZ_SECONDS:-60}

fuzz/build.sh "$build"
status=0
for target in converters whole_text word_map markup input_decoding text_routines; do
  if LUMARET_FUZZ_SKIP_BUILD=1 fuzz/run.sh "$seconds" "$target"; then
    echo "fuzz $target: no crash in ${seconds}s"
    continue
  fi
  status=1
  echo "fuzz $target: FAILED; the end of its log:"
  tail -n 40 "$build/logs/$target.0.log"
  for input in "$build/artifacts/$target"/*; do
    [[ -f $input ]] || continue
    echo "input $input ($(stat -c %s "$input") bytes), base64 $(base64 -w0 "$input"):"
    od -A d -t x1z -v "$input" | head -n 64
  done
done
exit $status
