#!/usr/bin/env bash
# Builds and runs every test twice: optimised, and under AddressSanitizer with
# UndefinedBehaviorSanitizer (any report stops the test).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

run() { # name, extra cmake arguments...
  local dir="build/$1"; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest -j "$jobs" --output-on-failure --timeout 300)
}

run release
run sanitize -DYOMBREL_SANITIZE=ON -DYOMBREL_BENCH=OFF
