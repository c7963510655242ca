#!/usr/bin/env bash
# The whole test suite, as CI runs it: the test dependencies, then
#   1. the Release build in build/ and its tests,
#   2. the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/),
#   3. the fuzz targets built with clang and libFuzzer (build-fuzz/), each fuzzed for half a
#      minute from its seed corpus (ZARN_FUZZ_SECONDS to change that), so that the whole run
#      fits 20 minutes on 2 cores.
# Every build treats warnings as errors.
# Builds and tests run as many jobs as the machine has cores (ZARN_JOBS to change that).
# Stops at the first step that fails.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${ZARN_JOBS:-$(nproc)}
step() { printf '\n=== %s (%s)\n' "$1" "$(date +%T)"; }

step "test dependencies"
tests/install-deps.sh

step "Release build and tests"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DZARN_TESTS=ON -DZARN_WERROR=ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

step "sanitizer build and tests"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARN_SANITIZE=ON -DZARN_TESTS=ON \
    -DZARN_WERROR=ON
cmake --build build-asan -j"$jobs"
ctest --test-dir build-asan --output-on-failure -j"$jobs"

step "fuzz build and a short run of every target"
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
    -DZARN_FUZZ=ON -DZARN_WERROR=ON
cmake --build build-fuzz -j"$jobs" --target fuzz_targets
tests/fuzz/run-fuzzers.sh build-fuzz build-fuzz/fuzz-runs "${ZARN_FUZZ_SECONDS:-30}s"

step "all passed"
