#!/usr/bin/env bash
# Runs the fuzzers, all at once, each for SECONDS on its seed corpus plus what earlier runs
# found (kept in BUILD/corpus/TARGET), and prints what each did. Exits 1 if any found a crash,
# a broken property or a hang; this run's inputs that did are in BUILD/artifacts/TARGET/ and
# each log in BUILD/logs/.
#
# Usage: fuzz/run.sh SECONDS [TARGET...]
#   LUMARET_FUZZ_BUILD    build directory (default build/fuzz); fuzz/build.sh fills it first
#   LUMARET_FUZZ_WORKERS  processes per target (default 1)
#   LUMARET_FUZZ_SKIP_BUILD=1  use the fuzzers already built
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ $# -lt 1 || ! $1 =~ ^[0-9]+$ ]]; then
  echo "usage: fuzz/run.sh SECONDS [TARGET...]   (targets: converters whole_text word_map markup input_decoding text_routines)" >&2
  exit 64
fi
seconds=$1
shift
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(converters whole_text word_map markup input_decoding text_routines)
build=${LUMARET_FUZZ_BUILD:-build/fuzz}
workers=${LUMARET_FUZZ_WORKERS:-1}

[[ ${LUMARET_FUZZ_SKIP_BUILD:-0} == 1 ]] || fuzz/build.sh "$build"

declare -A maxLength=([converters]=4096 [whole_text]=4096 [word_map]=4096 [markup]=2048 [input_decoding]=8192 [text_routines]=4096)

pids=()
for target in "${targets[@]}"; do
  binary=$build/fuzz/fuzz_$target
  [[ -x $binary ]] || { echo "fuzz/run.sh: no fuzzer $binary" >&2; exit 66; }
  rm -rf "$build/artifacts/$target" "$build/logs/$target".*
  mkdir -p "$build/corpus/$target" "$build/artifacts/$target" "$build/logs"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1
           -max_len="${maxLength[$target]:-4096}" -artifact_prefix="$build/artifacts/$target/")
  [[ -f fuzz/dict/$target.dict ]] && options+=(-dict="fuzz/dict/$target.dict")
  for ((w = 0; w < workers; ++w)); do
    "$binary" "${options[@]}" "$build/corpus/$target" "fuzz/corpus/$target" \
      >"$build/logs/$target.$w.log" 2>&1 &
    pids+=($!)
  done
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done

# One line per target: runs, coverage and features at the end, corpus size, crashes.
printf '%-15s %12s %8s %8s %8s %8s\n' target executions exec/s cov ft crashes
for target in "${targets[@]}"; do
  runs=0 rate=0 cov=- ft=-
  for log in "$build/logs/$target".*.log; do
    r=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    s=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    runs=$((runs + ${r:-0})) rate=$((rate + ${s:-0}))
    last=$(grep -E '^#[0-9]+' "$log" | tail -1 || true)
    c=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last") f=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
    [[ -n $c && ( $cov == - || $c -gt $cov ) ]] && cov=$c
    [[ -n $f && ( $ft == - || $f -gt $ft ) ]] && ft=$f
  done
  crashes=$(find "$build/artifacts/$target" -type f | wc -l)
  printf '%-15s %12s %8s %8s %8s %8s\n' "$target" "$runs" "$rate" "$cov" "$ft" "$crashes"
  [[ $crashes -eq 0 ]] || status=1
done
exit $status
