#!/usr/bin/env bash
# Configures a clang build directory for the fuzzers and builds them (and what they test) only.
# Usage: fuzz/build.sh [BUILD_DIR]   (default build/fuzz; LUMARET_FUZZ_JOBS compile jobs, 8)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/fuzz}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DLUMARET_FUZZ=ON -DLUMARET_TESTS=OFF -DLUMARET_BENCH=OFF -DLUMARET_GUI=ON >/dev/null
cmake --build "$build" --target fuzzers -j "${LUMARET_FUZZ_JOBS:-8}"
